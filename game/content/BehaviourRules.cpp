// The content check's rules for the game's behaviours: the links each one needs set, what the
// linked objects must be (tag, collider), and what must sit beside it on its object. Links that a
// level gives a placed template (the HUD, the gameplay camera, the player form an enemy reacts
// to) are only asked for in scenes.
#include "game/content/CheckContext.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "game/content/AlertVolume.h"
#include "game/content/FormSwitch.h"
#include "game/content/ThirdPersonCamera.h"
#include "game/enemies/BruteDetectScript.h"
#include "game/enemies/BruteEnemyScript.h"
#include "game/enemies/BulletScript.h"
#include "game/enemies/DetectPlayer.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/EnemyShoot.h"
#include "game/enemies/ForceImpact.h"
#include "game/enemies/GunShoot.h"
#include "game/enemies/NavFollow.h"
#include "game/flow/AudioManager.h"
#include "game/flow/Loading.h"
#include "game/flow/Pause.h"
#include "game/flow/backtomain.h"
#include "game/flow/close_dialogue.h"
#include "game/flow/level_manage.h"
#include "game/flow/level_selection.h"
#include "game/flow/resume.h"
#include "game/flow/sound.h"
#include "game/level/FlyDown.h"
#include "game/level/FlyUpScript.h"
#include "game/level/GameManager.h"
#include "game/level/HumanScript.h"
#include "game/level/MagicEffects.h"
#include "game/level/PlayerScript.h"
#include "game/level/SpinnerDetection.h"
#include "game/level/SpinnerScript.h"
#include "game/level/SpinnerThrow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/shared/Names.h"

#include <algorithm>

namespace st::game::check {

const std::string& typeName(const Component& c) { return c.typeInfo().name; }

// Each named field must hold something (a link to an object, a non-empty list).
void need(const Component& c, std::initializer_list<const char*> fields, const Context& cx) {
    // Reading the field as JSON lets one test serve links, lists and strings: null, an empty array
    // and an empty string count as empty, while a number or false does not. Each empty field is a
    // problem of its own, so one pass lists them all.
    for (const char* f : fields) {
        const Json v = fieldValue(c, f);
        if (v.is_null() || (v.is_array() && v.empty()) || (v.is_string() && v.get<std::string>().empty()))
            cx.problem(c.gameObject(), typeName(c) + "." + f + " is empty");
    }
}

// A hit volume, marker or bullet: the linked object carries one of the tags (and a collider).
void needTagged(const Component& c, const char* field, const GameObject* linked,
                std::initializer_list<std::string_view> tags, bool collider, const Context& cx) {
    if (!linked) return;  // reported by need()
    // One matching tag is enough.
    const bool tagged = std::any_of(tags.begin(), tags.end(), [&](std::string_view t) { return linked->hasTag(t); });
    if (!tagged) {
        std::string list;
        // Builds the list of accepted tags for the message: two tags A and B read as "A" or "B",
        // quotes included.
        for (std::string_view t : tags) list += (list.empty() ? "\"" : " or \"") + std::string(t) + "\"";
        cx.problem(c.gameObject(), typeName(c) + "." + field + " links " + linked->path() + ", tagged \"" +
                                       linked->tag() + "\", not " + list);
    }
    // Tested apart from the tag, so a link that is wrong in both ways gives two problems.
    if (collider && !hasCollider(*linked))
        cx.problem(c.gameObject(), typeName(c) + "." + field + " links " + linked->path() + ", which has no collider");
}

// Looks at the component's own object, not at a linked one. The text in what only explains the
// trigger's purpose in the message.
void needTrigger(const Component& c, const char* what, const Context& cx) {
    if (!hasTrigger(c.gameObject()))
        cx.problem(c.gameObject(), typeName(c) + " needs a trigger collider on its object (" + what + ")");
}

void needTag(const Component& c, std::string_view tag, const Context& cx) {
    if (!c.gameObject().hasTag(tag))
        cx.problem(c.gameObject(), typeName(c) + "'s object must be tagged \"" + std::string(tag) + "\", not \"" +
                                       c.gameObject().tag() + "\"");
}

namespace {

bool isLevelName(const std::string& name) {
    return std::find(scenes::Levels.begin(), scenes::Levels.end(), name) != scenes::Levels.end();
}

// When the context carries no scene list, any name passes, so the check can also run where the
// build list isn't known.
bool inBuildList(const std::string& name, const Context& cx) {
    return !cx.sceneNames || std::find(cx.sceneNames->begin(), cx.sceneNames->end(), name) != cx.sceneNames->end();
}

// Passes an empty clip name and a context without a sound library; otherwise the name must be a
// key of that library.
void needClip(const Component& c, const char* field, const std::string& clip, const Context& cx) {
    if (!clip.empty() && cx.clips && !cx.clips->count(clip))
        cx.problem(c.gameObject(), typeName(c) + "." + field + ": clip \"" + clip + "\" is not in the sound library");
}

// A disc template: tag "Spinner", a body and a solid collider (its contacts are what kills and
// breaks), and its SpinnerScript (its lifetime).
void needDisc(const Component& c, const char* field, const GameObject* disc, const Context& cx) {
    // An empty link is no problem here. Callers that require the disc ask for it with need().
    if (!disc) return;
    needTagged(c, field, disc, {tags::Spinner}, true, cx);
    if (!disc->getComponent<RigidBody>() || !disc->getComponent<SpinnerScript>())
        cx.problem(c.gameObject(), typeName(c) + "." + field + " " + disc->name() + " needs a RigidBody and a SpinnerScript");
}

// Any one of these three behaviours makes the object count as an effect.
bool isMagicEffect(const GameObject& o) {
    return o.getComponent<EffectProjectile>() || o.getComponent<EffectRay>() || o.getComponent<EffectModelSwap>();
}

// The first disc link, spinner, decides whether the throwing set is required. With it empty, the
// other two discs are still checked if they are set, but nothing is reported as missing; with it
// set, the other discs, the three shooters and rayCaster must be set too.
void giantAbilities(const PlayerScript& p, const Context& cx) {
    needDisc(p, "spinner", p.spinner.get(), cx);
    needDisc(p, "spinner2", p.spinner2.get(), cx);
    needDisc(p, "spinner3", p.spinner3.get(), cx);
    if (p.spinner) need(p, {"spinner2", "spinner3", "spinnerShooter", "spinnerShooter2", "spinnerShooter3", "rayCaster"}, cx);
    // The HUD links and the fifteen effects are asked for only when the object is placed in a
    // scene and has its first disc.
    if (!cx.placed || !p.spinner) return;
    need(p, {"spinnerText", "EffectPanel", "EffectBtn1", "EffectBtn2", "EffectBtn3", "EffectBtn4"}, cx);
    // The order matters: index i must hold the link numbered i + 1, since the field name in each
    // message is made from the index. So 0 gives "Effect1" and 14 gives "Effect15". The loop's 15
    // must match the length of this array.
    const ObjectLink* effects[] = {&p.Effect1, &p.Effect2, &p.Effect3, &p.Effect4, &p.Effect5, &p.Effect6, &p.Effect7,
                                   &p.Effect8, &p.Effect9, &p.Effect10, &p.Effect11, &p.Effect12, &p.Effect13,
                                   &p.Effect14, &p.Effect15};
    for (int i = 0; i < 15; ++i) {
        const std::string field = "Effect" + std::to_string(i + 1);
        const GameObject* e = effects[i]->get();
        if (!e) {
            cx.problem(p.gameObject(), "PlayerScript." + field + " is empty");
            // The tests below dereference the link, so an empty one must end its turn here.
            continue;
        }
        if (!isMagicEffect(*e))
            cx.problem(p.gameObject(), "PlayerScript." + field + " links " + e->path() +
                                           ", which has no effect behaviour (EffectProjectile, EffectRay or EffectModelSwap)");
        // An effect up from the start keeps its attack's guard up for good.
        if (activeAtStart(*e)) cx.problem(p.gameObject(), "PlayerScript." + field + " links " + e->path() + ", active at the start");
    }
}

// Rules for discs, the zone that detects them, their thrower, objects that can be flung, and the
// model swap effect. The tests are independent: an object carrying several of these behaviours is
// held to the rules of each.
void abilities(const GameObject& o, const Context& cx) {
    if (const auto* s = o.getComponent<SpinnerScript>()) {
        needTag(*s, tags::Spinner, cx);
        needBeside<RigidBody>(*s, "a RigidBody (it is thrown)", cx);
    }
    if (const auto* d = o.getComponent<SpinnerDetection>()) {
        if (cx.placed) need(*d, {"mainCam"}, cx);
        needTrigger(*d, "the zone discs enter", cx);
    }
    if (const auto* t = o.getComponent<SpinnerThrow>()) {
        need(*t, {"spinner", "Captain"}, cx);
        // need() above reports an empty spinner, and this looks at what a filled one links to, so
        // one fault isn't reported twice.
        needDisc(*t, "spinner", t->spinner.get(), cx);
    }
    if (const auto* f = o.getComponent<ForceImpact>()) {
        need(*f, {"mat"}, cx);
        // The link is tested before it is followed, because an empty mat was already reported by
        // need().
        if (f->mat && !f->mat.getComponent<MeshRenderer>())
            cx.problem(o, "ForceImpact.mat links " + f->mat.get()->path() + ", which has no MeshRenderer to burn");
        needBeside<RigidBody>(*f, "a RigidBody (it is flung)", cx);
        needBeside<ParticleEffect>(*f, "a ParticleEffect (its burst)", cx);
        needTrigger(*f, "the volume the giant's blows enter", cx);
    }
    if (const auto* m = o.getComponent<EffectModelSwap>()) {
        need(*m, {"model", "swap"}, cx);
        needBeside<RigidBody>(*m, "a RigidBody (its contacts)", cx);
    }
}

// Both player forms must carry the Player tag themselves, but their hit volumes use different
// tags: Punch and Kick for PlayerScript, HPunch and HKick for HumanScript. A volume copied from
// one form to the other is therefore reported.
void playerForms(const GameObject& o, const Context& cx) {
    if (const auto* p = o.getComponent<PlayerScript>()) {
        // These links are required in a template as well. The group under cx.placed is filled in
        // by the level, so asking for it in a template would report every unplaced one.
        need(*p, {"punch", "kick", "groundBreak"}, cx);
        if (cx.placed)
            need(*p, {"healthSlider", "youLose", "Controls", "punchButton", "kickButton", "flyingButton", "mainCam"}, cx);
        needTagged(*p, "punch", p->punch.get(), {tags::Punch}, true, cx);
        needTagged(*p, "kick", p->kick.get(), {tags::Kick}, true, cx);
        needTag(*p, tags::Player, cx);
        needBeside<CharacterController>(*p, "a CharacterController (its ground test)", cx);
        needBeside<Animator>(*p, "an Animator", cx);
        needTrigger(*p, "the volume enemies' blows enter", cx);
        // Called from inside this branch because its rules read PlayerScript's own fields;
        // HumanScript has no such set.
        giantAbilities(*p, cx);
    }
    if (const auto* h = o.getComponent<HumanScript>()) {
        need(*h, {"punch", "kick"}, cx);
        if (cx.placed) need(*h, {"healthSlider", "youLose", "Controls"}, cx);
        needTagged(*h, "punch", h->punch.get(), {tags::HPunch}, true, cx);
        needTagged(*h, "kick", h->kick.get(), {tags::HKick}, true, cx);
        needTag(*h, tags::Player, cx);
        needBeside<RigidBody>(*h, "a RigidBody (pushed by its jump)", cx);
        needBeside<Animator>(*h, "an Animator", cx);
        needTrigger(*h, "the volume enemies' blows enter", cx);
    }
}

void soldiers(const GameObject& o, const Context& cx) {
    if (const auto* e = o.getComponent<EnemyScript>()) {
        need(*e, {"Punch", "Surrender", "target", "Camerax"}, cx);
        if (cx.placed) need(*e, {"character", "MainCam"}, cx);
        // Either tag will do for the blow, which also needs a collider to hit with. Surrender is
        // checked for its tag alone.
        needTagged(*e, "Punch", e->Punch.get(), {tags::EPunch, tags::EKick}, true, cx);
        needTagged(*e, "Surrender", e->Surrender.get(), {tags::Surrender}, false, cx);
        needTag(*e, tags::Enemy, cx);
        needBeside<RigidBody>(*e, "a RigidBody (its knock-back)", cx);
        needBeside<MinimapMarker>(*e, "a MinimapMarker", cx);
        needTrigger(*e, "the volume the player's blows enter", cx);
        // The Animator may sit on the object or be linked in anim, so a problem is raised only
        // when both are absent.
        if (!o.getComponent<Animator>() && !e->anim) cx.problem(o, "EnemyScript has no Animator on its object or in anim");
        // Any one sign of a gun makes the soldier a gunman, so one that is half set up is caught.
        // With shootSpeed 12 and no bullet, for example, it is told that its bullet is empty
        // instead of passing as a soldier who only punches.
        const bool gunman = e->shootSpeed > 0.0f || e->bullet || o.getComponent<GunShoot>();
        if (gunman) {
            need(*e, {"bullet", "bulletShooter"}, cx);
            // Reached when a bullet link or a GunShoot marks the gunman but the speed is zero or
            // below.
            if (e->shootSpeed <= 0.0f) cx.problem(o, "EnemyScript.shootSpeed is 0: its bullets would not fly");
            // An empty bullet was reported by need() above, so only a linked one is examined.
            if (const GameObject* b = e->bullet.get()) {
                needTagged(*e, "bullet", b, {tags::Bullet}, true, cx);
                if (!b->getComponent<RigidBody>() || !b->getComponent<BulletScript>())
                    cx.problem(o, "EnemyScript.bullet " + b->name() + " needs a RigidBody and a BulletScript");
            }
        }
    }
    // DetectPlayer and EnemyShoot share these rules through SoldierDetection. The ranged flag adds
    // the distance test, whose message names EnemyShoot, so it should be set for that type only.
    auto detection = [&](const SoldierDetection& d, bool ranged) {
        need(d, {"anim", "enemy", "enemyScript", "cc"}, cx);
        if (cx.placed) need(d, {"captain"}, cx);
        needTrigger(d, "the detection volume", cx);
        // The limit itself is refused: 1.0 is a problem and 1.5 passes.
        if (ranged && d.distancemin <= 1.0f)
            cx.problem(o, "EnemyShoot.distancemin is " + std::to_string(d.distancemin) + ": a gunman needs its range");
    };
    if (const auto* d = o.getComponent<DetectPlayer>()) detection(*d, false);
    if (const auto* d = o.getComponent<EnemyShoot>()) detection(*d, true);
    if (const auto* g = o.getComponent<GunShoot>()) {
        needBeside<LineRenderer>(*g, "a LineRenderer (the shot line)", cx);
        needBeside<Light>(*g, "a Light (the flash)", cx);
    }
    // NavFollow is checked wherever it appears, not just beside a soldier or a brute. On a brute
    // without a NavMeshAgent, brutes() asks for the agent as well.
    if (const auto* f = o.getComponent<NavFollow>()) needBeside<NavMeshAgent>(*f, "a NavMeshAgent", cx);
    if (const auto* a = o.getComponent<AlertVolume>()) {
        need(*a, {"enemy"}, cx);
        needTrigger(*a, "the volume the player is noticed in", cx);
    }
}

// Unlike a soldier, a brute must have its NavMeshAgent and NavFollow beside it, and its Animator
// has to be on the object itself. No tag is asked of its own object here.
void brutes(const GameObject& o, const Context& cx) {
    if (const auto* b = o.getComponent<BruteEnemyScript>()) {
        need(*b, {"Punch", "Surrender", "target"}, cx);
        if (cx.placed) need(*b, {"character"}, cx);
        needTagged(*b, "Punch", b->Punch.get(), {tags::EPunch, tags::EKick}, true, cx);
        needTagged(*b, "Surrender", b->Surrender.get(), {tags::Surrender}, false, cx);
        needBeside<RigidBody>(*b, "a RigidBody (its fall)", cx);
        needBeside<NavMeshAgent>(*b, "a NavMeshAgent", cx);
        needBeside<NavFollow>(*b, "a NavFollow", cx);
        needBeside<Animator>(*b, "an Animator", cx);
        needTrigger(*b, "the volume the player's blows enter", cx);
    }
    if (const auto* d = o.getComponent<BruteDetectScript>()) {
        need(*d, {"enemy"}, cx);
        needTrigger(*d, "the detection volume", cx);
    }
}

void levelRun(const GameObject& o, const Context& cx) {
    if (const auto* g = o.getComponent<GameManager>()) {
        if (cx.placed) need(*g, {"youWin", "youLose", "timerLabel", "Controls", "playerScript"}, cx);
        // Asked in templates too, since the limit is the component's own value and not a link that
        // a level fills in. Zero and negative times are both reported.
        if (g->time <= 0.0f) cx.problem(o, "GameManager.time (the level's time limit) is " + std::to_string(g->time));
    }
    if (const auto* f = o.getComponent<FlyUpScript>()) need(*f, {"tron"}, cx);
    if (const auto* f = o.getComponent<FlyDown>()) need(*f, {"tron"}, cx);
    // The two forms must be linked once the object is placed, but a link that is set must lead to
    // the right kind of form anywhere, so swapping giant and human is caught even in a template.
    if (const auto* s = o.getComponent<FormSwitch>()) {
        if (cx.placed) need(*s, {"giant", "human"}, cx);
        if (s->giant && !s->giant.getComponent<PlayerScript>()) cx.problem(o, "FormSwitch.giant has no PlayerScript");
        if (s->human && !s->human.getComponent<HumanScript>()) cx.problem(o, "FormSwitch.human has no HumanScript");
    }
    if (const auto* c = o.getComponent<ThirdPersonCamera>()) needBeside<Camera>(*c, "a Camera", cx);
}

// Rules for the menus and dialogues. None of them depends on cx.placed, so a template must already
// have these links set.
void screens(const GameObject& o, const Context& cx) {
    if (const auto* m = o.getComponent<level_manage>()) {
        need(*m, {"SelectButton", "level2", "level3", "level4", "level5", "level6", "level7", "level8", "level9",
                  "level10"}, cx);
        // Having more highlights than levels passes; only a shortage is reported. Were there 10
        // levels, 9 entries would be a problem and 10 or 11 would not.
        if (m->img.size() < scenes::Levels.size())
            cx.problem(o, "level_manage.img holds " + std::to_string(m->img.size()) + " highlights, not one per level");
        // The size test says nothing about the entries, so each one is looked at as well. The
        // index in the message counts from 0.
        for (size_t i = 0; i < m->img.size(); ++i)
            if (!m->img[i]) cx.problem(o, "level_manage.img[" + std::to_string(i) + "] is empty");
    }
    if (const auto* b = o.getComponent<level_selection>()) {
        // The name must pass both tests: a scene can be in the build list without being a level,
        // and a level can be left out of the build list.
        if (!isLevelName(b->levelname) || !inBuildList(b->levelname, cx))
            cx.problem(o, "level_selection.levelname \"" + b->levelname + "\" is not a level of the build list");
    }
    // An empty name is allowed here, and a filled one may be any scene of the build list, not just
    // a level.
    if (const auto* r = o.getComponent<resume>(); r && !r->levelname.empty() && !inBuildList(r->levelname, cx))
        cx.problem(o, "resume.levelname \"" + r->levelname + "\" is not in the build list");
    if (const auto* l = o.getComponent<Loading>()) need(*l, {"bar"}, cx);
    if (const auto* p = o.getComponent<Pause>()) need(*p, {"pausemenu"}, cx);
    if (const auto* b = o.getComponent<backtomain>()) need(*b, {"exitGUI"}, cx);
    if (const auto* d = o.getComponent<close_dialogue>()) need(*d, {"dialogbox"}, cx);
    if (const auto* s = o.getComponent<sound>()) need(*s, {"musicon", "musicoff"}, cx);
}

void audio(const GameObject& o, const Context& cx) {
    if (const auto* a = o.getComponent<AudioManager>()) {
        // These strings are handed to fieldValue as field names, so they must keep the exact
        // spelling of the fields, "LevelFialSound" included.
        for (const char* f : {"ButtonClick", "ButtonClick1", "LevelFialSound", "LevelCompleteSound", "textSound",
                              "enemyDiedSound", "Shoot", "enemyPunch", "playerPunch"}) {
            // A value that isn't a string is treated as an empty clip name, which needClip lets
            // through. Unset cues are therefore not reported; only a name unknown to the sound
            // library is.
            const Json v = fieldValue(*a, f);
            needClip(*a, f, v.is_string() ? v.get<std::string>() : std::string(), cx);
        }
        if (!o.getComponent<AudioSource>()) cx.problem(o, "AudioManager needs an AudioSource on its object (its cues)");
    }
    // Covers each AudioSource on the object, whether or not an AudioManager sits beside it.
    for (const AudioSource* s : o.getComponents<AudioSource>()) needClip(*s, "clip", s->clip, cx);
}

}  // namespace

// Applies the groups of rules to one object. Each group looks up its own component types, so an
// object without them passes through the groups above unreported, and one with several gets the
// problems of each. The groups share nothing but the context, so their order affects only the
// order in which problems are raised. A rule for a new behaviour takes effect once it is in a
// group called from here.
void checkBehaviourLinks(const GameObject& o, const Context& cx) {
    playerForms(o, cx);
    soldiers(o, cx);
    brutes(o, cx);
    abilities(o, cx);
    levelRun(o, cx);
    screens(o, cx);
    audio(o, cx);
    checkMissions(o, cx);
}

}  // namespace st::game::check
