// The content check's rules for whole scenes, by the part each plays in the game: what the menu,
// the level-selection screen, the loading screen and every level must hold, the tags and names
// the game looks objects up by, and the layers of the enemies' detection volumes.
#include "game/content/CheckContext.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/terrain/Terrain.h"
#include "game/content/AlertVolume.h"
#include "game/content/ThirdPersonCamera.h"
#include "game/content/WorldBounds.h"
#include "game/enemies/BruteDetectScript.h"
#include "game/enemies/DetectPlayer.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/GunShoot.h"
#include "game/flow/AudioManager.h"
#include "game/flow/Loading.h"
#include "game/flow/level_manage.h"
#include "game/flow/level_selection.h"
#include "game/flow/playgame.h"
#include "game/flow/resume.h"
#include "game/level/FlyDown.h"
#include "game/level/GameManager.h"
#include "game/level/HumanScript.h"
#include "game/level/PlayerScript.h"
#include "game/shared/Names.h"

#include <algorithm>
#include <set>

namespace st::game::check {

namespace {

// A flat list of the scene's objects that the rules below query by component or tag. It borrows
// its pointers, so the scene must outlive it, and each query walks the whole list again.
struct SceneObjects {
    std::vector<const GameObject*> all;

    // Returns components, not objects: an object with two of type T gives two entries, so the
    // "exactly one" rules count components.
    template <class T>
    std::vector<const T*> of() const {
        std::vector<const T*> out;
        for (const GameObject* o : all)
            for (const T* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }
    // With activeOnly false, objects that are inactive at the start count as well.
    std::vector<const GameObject*> tagged(std::string_view tag, bool activeOnly) const {
        std::vector<const GameObject*> out;
        for (const GameObject* o : all)
            if (o->hasTag(tag) && (!activeOnly || activeAtStart(*o))) out.push_back(o);
        return out;
    }
};

// One-based place in scenes::Levels, or 0 for a name that is not a level. checkSceneRole uses the
// 0 to tell other scenes apart, and checkLevel uses the number as the index of the following
// level.
int levelNumber(const std::string& scene) {
    for (size_t i = 0; i < scenes::Levels.size(); ++i)
        if (scenes::Levels[i] == scene) return static_cast<int>(i) + 1;
    return 0;
}

// Detection volumes meet the player's body and nothing else of the scene, so the pursuit steps
// come from the player alone, and rays pass through them (their layer is out of the rays'
// default mask), so the descent's floor probe does not stop at a soldier's volume.
void checkDetectionLayers(const SceneObjects& s, const Context& cx) {
    std::set<int> playerLayers, otherLayers;
    for (const GameObject* o : s.all) {
        // Objects without a collider have no body a volume could meet, so their layers do not
        // count.
        if (!hasCollider(*o)) continue;
        (o->hasTag(tags::Player) ? playerLayers : otherLayers).insert(o->layer());
    }
    // A layer the player shares with other objects counts as the player's, or a volume that
    // rightly meets the player would be reported. With the player on 8 and others on 0 and 8, only
    // 0 stays in otherLayers.
    for (int p : playerLayers) otherLayers.erase(p);
    // Holds pairs of volume layer and met layer, so fifty volumes on one wrong layer give one
    // finding per pair, placed at the first volume. The value -1 marks the ray test, which has no
    // second layer.
    std::set<std::pair<int, int>> told;
    auto check = [&](const GameObject& volume) {
        const int l = volume.layer();
        // Bit l of the mask tells whether rays see layer l by default. The insert stands last in
        // the condition, so a pair is stored only when there is something to report.
        if (((LayerTable::kDefaultRaycastMask >> l) & 1u) && told.insert({l, -1}).second)
            cx.problem(volume, "detection volume on layer \"" + cx.layers->name(l) +
                                   "\", which rays see (the descent's floor probe stops at it): it belongs on layer 2 \"" +
                                   cx.layers->name(LayerTable::kIgnoreRaycast) + "\"");
        // If player bodies use several layers, the volume has to meet each one of them.
        for (int p : playerLayers)
            if (!cx.layers->collides(l, p) && told.insert({l, p}).second)
                cx.problem(volume, "detection volume on layer \"" + cx.layers->name(l) + "\" does not meet the player's layer \"" +
                                       cx.layers->name(p) + "\"");
        for (int x : otherLayers)
            if (cx.layers->collides(l, x) && told.insert({l, x}).second)
                cx.problem(volume, "detection volume on layer \"" + cx.layers->name(l) + "\" also meets layer \"" +
                                       cx.layers->name(x) + "\" (it should meet only the player's body)");
    };
    // All four kinds share the one told set, so a layer reported for a DetectPlayer is not
    // reported again for an EnemyShoot.
    for (const auto* d : s.of<DetectPlayer>()) check(d->gameObject());
    for (const auto* d : s.of<EnemyShoot>()) check(d->gameObject());
    for (const auto* d : s.of<BruteDetectScript>()) check(d->gameObject());
    for (const auto* d : s.of<AlertVolume>()) check(d->gameObject());
}

void checkLevel(const std::string& name, const SceneObjects& s, const Context& cx) {
    auto missing = [&](const std::string& what) { cx.problem(name, "a level needs " + what); };
    if (s.of<GameManager>().size() != 1)
        cx.problem(name, "a level holds exactly one GameManager, this one " + std::to_string(s.of<GameManager>().size()));
    // Counts active tagged objects that carry a form's script: a tagged object without one is
    // ignored, and one with both scripts counts once. Both 0 and 2 are reported.
    size_t forms = 0;
    for (const GameObject* p : s.tagged(tags::Player, true))
        if (p->getComponent<PlayerScript>() || p->getComponent<HumanScript>()) ++forms;
    if (forms != 1) cx.problem(name, "exactly one player form (tagged \"Player\") is out when a level starts, here " +
                                         std::to_string(forms));
    if (s.tagged(tags::Surrender, true).empty()) missing("an active enemy marker tagged \"Surrender\"");
    if (s.of<ThirdPersonCamera>().empty()) missing("a gameplay camera (ThirdPersonCamera)");
    if (s.of<WorldBounds>().empty()) missing("world bounds (WorldBounds)");
    bool music = false;
    // The size is tested before element 1 is read, as the list may be shorter. One AudioManager
    // with that element set is enough.
    for (const auto* a : s.of<AudioManager>()) music = music || (a->adSource.size() > 1 && a->adSource[1]);
    if (!music) missing("an AudioManager with its background music (adSource element 1)");
    bool cameraX = false;
    // The name alone is not enough: an inactive CameraX is passed over and the level is reported.
    for (const GameObject* o : s.all) cameraX = cameraX || (o->name() == objects::CameraX && activeAtStart(*o));
    if (!cameraX) missing("an active object named \"CameraX\" (the lock-on camera, found by name)");
    // Ground is asked for only when the level has agents. Sources marked as obstacles do not
    // count, so a level with nothing but obstacles is reported.
    if (!s.of<NavMeshAgent>().empty()) {
        bool walkable = false;
        for (const auto* src : s.of<NavMeshSource>()) walkable = walkable || !src->obstacle;
        if (!walkable) missing("walkable NavMeshSource ground for its path-finding agents");
    }
    // Unlike the player and surrender tags, inactive surfaces are accepted here.
    if (!s.of<FlyDown>().empty() && s.tagged(tags::Floor, false).empty())
        missing("surfaces tagged \"Floor\" for the descent of flight");
    if (!s.of<HumanScript>().empty()) {
        bool ground = false;
        // A terrain's heightfield collider comes with it when it wakes.
        for (const GameObject* o : s.all)
            ground = ground || (o->layer() == layers::HumanGround && (hasCollider(*o) || o->getComponent<Terrain>()));
        if (!ground) missing("ground on layer 10 for the human form to land on");
    }
    if (!s.of<GunShoot>().empty()) {
        // The layer number comes from the project's own table by name, so the rule holds wherever
        // the project places that layer.
        const int hero = cx.layers->layer(layers::Hero);
        for (const auto* p : s.of<PlayerScript>())
            if (p->gameObject().layer() != hero)
                cx.problem(p->gameObject(), "the giant form is on layer \"" + cx.layers->name(p->gameObject().layer()) +
                                                "\": the ray guns see only \"Hero\"");
    }
    const int n = levelNumber(name);
    // As n is one-based, Levels[n] is the level after this one: of five levels, the second reads
    // index 2, the third name. For the last, n equals the size and would be out of range, so it
    // expects its own name.
    const std::string next = n < static_cast<int>(scenes::Levels.size()) ? std::string(scenes::Levels[n]) : name;
    bool nextButton = false;
    for (const auto* r : s.of<resume>()) nextButton = nextButton || r->levelname == next;
    if (!nextButton) missing("a next-level button (resume) whose levelname is \"" + next + "\"");
    checkDetectionLayers(s, cx);
}

}  // namespace

// Flattens the scene, then chooses the rules by its name alone. A scene that is neither one of the
// three screens nor a level gets no finding here.
void checkSceneRole(const std::string& name, const std::vector<const GameObject*>& roots, const Context& cx) {
    SceneObjects s;
    for (const GameObject* r : roots) forEachObject(*r, [&](const GameObject& o) { s.all.push_back(&o); });
    if (name == scenes::MainMenu) {
        if (s.of<playgame>().empty()) cx.problem(name, "the main menu needs a play button (playgame)");
        if (s.of<AudioManager>().empty()) cx.problem(name, "the main menu needs an AudioManager");
    } else if (name == scenes::LevelSelection) {
        if (s.of<level_manage>().size() != 1) cx.problem(name, "the level-selection screen holds exactly one level_manage");
        // Being a set, it lets two buttons share a level. Only levels without a button are
        // reported; a button for an unlisted name is not.
        std::set<std::string> levels;
        for (const auto* b : s.of<level_selection>()) levels.insert(b->levelname);
        for (std::string_view l : scenes::Levels)
            if (!levels.count(std::string(l)))
                cx.problem(name, "no level button (level_selection) stands for \"" + std::string(l) + "\"");
    } else if (name == scenes::LoadingLevel) {
        if (s.of<Loading>().size() != 1) cx.problem(name, "the loading screen holds exactly one Loading");
    } else if (levelNumber(name) > 0) {
        checkLevel(name, s, cx);
    }
}

}  // namespace st::game::check
