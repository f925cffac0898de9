// Names the game looks things up by: tags, object names, layers, scenes and settings keys.
#pragma once

#include <array>
#include <string_view>

namespace st::game {

namespace tags {
inline constexpr std::string_view Player = "Player";        // the player form's object
inline constexpr std::string_view Enemy = "Enemy";          // an enemy soldier's object
inline constexpr std::string_view Surrender = "Surrender";  // an enemy's marker: counts while active
inline constexpr std::string_view Punch = "Punch";          // giant form's hit volumes
inline constexpr std::string_view Kick = "Kick";
inline constexpr std::string_view HPunch = "HPunch";        // human form's hit volumes
inline constexpr std::string_view HKick = "HKick";
inline constexpr std::string_view EPunch = "EPunch";        // enemies' punch volumes
inline constexpr std::string_view EKick = "EKick";
inline constexpr std::string_view Spinner = "Spinner";      // thrown discs
inline constexpr std::string_view Bullet = "Bullet";
inline constexpr std::string_view Target = "Target";        // lock-on targets; the bus that reaches a stop
inline constexpr std::string_view Floor = "Floor";          // surfaces that stop a descent
inline constexpr std::string_view Passenger = "Passenger";
}  // namespace tags

namespace objects {
inline constexpr std::string_view CameraX = "CameraX";          // the lock-on camera
inline constexpr std::string_view EnemyRanged = "EnemyRanged";
}  // namespace objects

namespace layers {
inline constexpr std::string_view Hero = "Hero";  // the only layer the ray gun sees
inline constexpr int HumanGround = 10;            // the human form lands on this layer
}  // namespace layers

namespace scenes {
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view LevelSelection = "Level_selection";
inline constexpr std::string_view LoadingLevel = "LoadingLevel";
inline constexpr std::array<std::string_view, 10> Levels = {"Level1", "Level2", "Level3", "Level4", "Level5",
                                                            "Level6", "Level7", "Level8", "Level9", "Level10"};
}  // namespace scenes

namespace keys {
inline constexpr std::string_view savedlevel = "savedlevel";        // string: furthest level the player may enter
inline constexpr std::string_view leveltoloadz = "leveltoloadz";    // string: the level the loading screen loads
inline constexpr std::string_view LevelComplted = "LevelComplted";  // int: unlocked entries of the counter panel
inline constexpr std::string_view sound = "sound";                  // int: 1 on, 0 off
inline constexpr std::string_view Rate = "Rate";                    // int: 1 = never show the rate prompt
inline constexpr std::string_view Coockie = "Coockie";              // int: 1 = the cookie notice was shown
inline constexpr std::string_view MinimapCameraHeight = "MinimapCameraHeight";
}  // namespace keys

}  // namespace st::game
