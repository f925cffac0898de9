// The scene's sound cues: every behaviour plays its cue through AudioManager::_Instance, which the
// scene's own manager takes over on its first frame. Cues are one-shots on the manager's own audio
// source; a missing clip, source or manager makes a cue silent and nothing else.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace st::game {

class AudioManager : public Behaviour {
    ST_COMPONENT(AudioManager)
public:
    std::vector<ComponentLink<AudioSource>> adSource;  // element 1: the background music
    std::string ButtonClick;
    std::string ButtonClick1;
    std::string LevelFialSound;
    std::string LevelCompleteSound;
    std::string textSound;
    std::string enemyDiedSound;
    std::string Shoot;
    std::string enemyPunch;
    std::string playerPunch;

    // The live manager; a manager of a scene that is gone reads as empty.
    static ComponentLink<AudioManager> _Instance;

    // Plays a cue on the live manager, if there is one: AudioManager::cue(&AudioManager::buttonSound).
    static void cue(void (AudioManager::*method)()) { _Instance.call(method); }

    static void describe(Fields<AudioManager>& f);

    void start() override;

    void buttonSound();
    void buttonSound1();
    void levelFailSound();
    void levelCompleteSound();
    void txtWriteeSound();
    void EnemyDeath();
    void OnPlayerPunchSound();
    void OnEnemyPunchSound();
    void OnShootingSound();
    // Plays the given clip once on the cue source; the overload without a clip does nothing.
    void OnHuntingFishSound(const std::string& clip);
    void OnHuntingFishSound() {}
    void PlayBgMusic();
    void stopBgMusic();

private:
    void playCue(const std::string& clip);
    void setMusicActive(bool active);
};

}  // namespace st::game
