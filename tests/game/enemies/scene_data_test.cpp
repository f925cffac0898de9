// The enemies as scene data sees them: every class registered under its name with its fields in
// order, their defaults and the handlers animation data and schedules call; and a gunman and a
// brute written as a scene file, loaded and fighting.
#include "EnemyFixture.h"

#include "engine/scene/SceneLoader.h"
#include "game/enemies/BulletScript.h"

namespace st::game::test {
namespace {

// One row of the registration check. The comparison is uneven: the field list must match
// completely, while defaults and handlers are checked only for what the row lists, so a handler or
// default left out of the row goes unnoticed.
struct TypeCase {
    const char* type;
    // Compared as a whole vector, so a missing, extra or swapped name fails the row. A new field
    // has to be added here at its own position, not just at the end.
    std::vector<std::string> fields;  // in declaration order
    // Keyed by field name. A key that the type doesn't have stops the test, so a renamed field
    // must be changed both here and in the list above.
    Json defaults;                    // of the fields that have a plain value
    std::vector<std::string> handlers;
};

// The table is a function-local static, built on the first call, so the reference returned here
// and the row references taken in the loop stay valid for the whole test.
const std::vector<TypeCase>& typeCases() {
    // Defaults that have no exact binary form are written as float literals, such as 0.4f, and
    // compared as floats below. EnemyShoot's list is not DetectPlayer's with a tail: gunShoot,
    // playerCam and mainCam sit between random and speed.
    static const std::vector<TypeCase> cases = {
        {"EnemyScript",
         {"rigi", "anim", "target", "forceImpact", "child", "brutestates", "humanStates", "bruteAnim", "player",
          "character", "humanAnim", "human", "humanCharacter", "Punch", "kick", "death", "walk", "Surrender",
          "distance", "enemySpeed", "distancemin", "random", "die", "EnemyHealth", "startingHealth", "playerHit",
          "Camerax", "MainCam", "playerCam", "damagePerShot", "timer", "shootRay", "shootHit", "shootableMask",
          "gunLine", "effectsDisplayTime", "gunLight", "gunParticles", "gunAudio", "range", "shootingPoint",
          "bullet", "bulletShooter", "shootSpeed", "Cube"},
         {{"forceImpact", 100.0}, {"brutestates", 0}, {"humanStates", 0}, {"death", false}, {"walk", true},
          {"distance", 0.0}, {"enemySpeed", 50.0}, {"distancemin", 0.4f}, {"random", 0.0}, {"die", false},
          {"startingHealth", 200.0}, {"playerHit", 10.0}, {"damagePerShot", 1}, {"timer", 0.0},
          {"shootableMask", 0}, {"effectsDisplayTime", 0.2f}, {"range", 100.0}, {"shootSpeed", 0.0}},
         {"enemyDie", "MagicDeath", "EnemyAttack", "EnemyAttackOff", "disable", "FinalShoot", "Shoot",
          "DisableEffects"}},
        {"EnemyBehaviourScript", {"enemy", "enemyStates"}, {{"enemyStates", 0}}, {}},
        {"DetectPlayer",
         {"anim", "nav", "navFollow", "enemy", "player", "distance", "distancemin", "enemyScript", "random",
          "speed", "captain", "cc"},
         {{"distance", 0.0}, {"distancemin", 1.0}, {"random", 0.0}, {"speed", 10.0}},
         {"Move", "punch"}},
        {"EnemyShoot",
         {"anim", "nav", "navFollow", "enemy", "player", "distance", "distancemin", "enemyScript", "random",
          "gunShoot", "playerCam", "mainCam", "speed", "captain", "cc"},
         {{"distance", 0.0}, {"distancemin", 1.0}, {"random", 0.0}, {"speed", 10.0}},
         {"Move", "punch"}},
        {"NavFollow", {"Player"}, Json::object(), {}},
        {"GunShoot",
         {"damagePerShot", "timer", "shootRay", "shootHit", "shootableMask", "gunLine", "effectsDisplayTime",
          "gunLight", "gunParticles", "gunAudio", "distance", "range"},
         {{"damagePerShot", 1}, {"timer", 0.0}, {"shootableMask", 0}, {"effectsDisplayTime", 0.2f},
          {"distance", 0.0}, {"range", 100.0}},
         {"FinalShoot", "Shoot", "DisableEffects"}},
        {"BulletScript", {"par", "maxLifetime"}, {{"maxLifetime", 5.0}}, {"destroy"}},
        {"AnimationEvents",
         {"Punch", "Kick", "gunParticles", "gunLight", "bullet", "bulletShooter", "shootSpeed", "rigi"},
         {{"shootSpeed", 1000.0}},
         {"EnemyAttack", "EnemyAttackOff", "Shoot", "DisableEffects"}},
        {"BruteEnemyScript",
         {"rigi", "anim", "target", "forceImpact", "currentState", "child", "brutestates", "humanStates",
          "bruteAnim", "player", "character", "humanAnim", "human", "humanCharacter", "Punch", "kick", "death",
          "walk", "Surrender", "distance", "enemySpeed", "distancemin", "random", "die", "EnemyHealth",
          "startingHealth", "playerHit"},
         {{"forceImpact", 100.0}, {"currentState", 0}, {"brutestates", 0}, {"humanStates", 0}, {"death", false},
          {"walk", true}, {"distance", 0.0}, {"enemySpeed", 50.0}, {"distancemin", 0.4f}, {"random", 0.0},
          {"die", false}, {"startingHealth", 200.0}, {"playerHit", 10.0}},
         {"enemyDie", "EnemyAttack", "EnemyAttackOff", "disable"}},
        {"BruteDetectScript",
         {"anim", "nav", "navFollow", "enemy", "player", "distance", "distancemin", "enemyScript", "random"},
         {{"distance", 0.0}, {"distancemin", 1.0}, {"random", 0.0}},
         {"punch"}},
    };
    return cases;
}

// Works on the type descriptions alone, with no world or scene: each row's type is looked up by
// name, one instance is created from it, and its fields are read back through the same FieldInfo
// entries whose names were compared.
TEST(EnemyTypes, RegisteredWithTheirFieldsDefaultsAndHandlers) {
    TypeRegistry types;
    registerEnemiesTypes(types);
    for (const TypeCase& c : typeCases()) {
        // Every row runs through the same assertions, so the trace is what names the failing type
        // in the output.
        SCOPED_TRACE(c.type);
        const TypeInfo* info = types.find(c.type);
        // An ASSERT because info is dereferenced below. It leaves the whole test, so the rows
        // after an unregistered type are not checked in that run.
        ASSERT_NE(info, nullptr);
        std::vector<std::string> names;
        for (const FieldInfo& f : info->fields) names.push_back(f.name);
        EXPECT_EQ(names, c.fields);
        // The instance is attached to no object and gets no scene data here, so the values read
        // from it are the ones it was created with.
        std::shared_ptr<Component> fresh = info->create();
        // Runs over the expected defaults, not the type's fields. NavFollow's empty object
        // therefore makes no pass, and its Player field is checked by name only.
        for (auto it = c.defaults.begin(); it != c.defaults.end(); ++it) {
            const FieldInfo* f = info->field(it.key());
            ASSERT_NE(f, nullptr) << it.key();
            const Json value = f->write(*fresh);
            // Numbers are compared as floats so that the stored kind, integer or floating point,
            // doesn't matter: 0.2f widened to a double is not 0.2, but both give the same float.
            // Everything else, such as the bools, must be equal as Json.
            if (value.is_number() && it->is_number())
                EXPECT_FLOAT_EQ(value.get<float>(), it->get<float>()) << it.key();
            else
                EXPECT_EQ(value, *it) << it.key();
        }
        for (const std::string& h : c.handlers) EXPECT_NE(info->handler(h), nullptr) << h;
    }
}

// A gunman and a brute as a level scene would hold them; the controllers are the test data's.
std::string sceneText() {
    // The distances decide who fights. The giant at z = 10 is inside the gunman's distancemin of
    // 12. The brute's sensor, 10 wide around (30, 30), covers 25 to 35 on x and z and doesn't
    // reach the giant, so the health lost in the test is the gunman's work. The sensor is given
    // only enemy and distancemin, leaving its other links to be found at run time.
    std::string text = R"({
  "name": "Yard",
  "templates": [
    {"name": "Bullet", "tag": "Bullet", "components": {
      "SphereCollider": {"radius": 0.1}, "RigidBody": {"mass": 1},
      "ParticleEffect": {"playOnAwake": false}, "BulletScript": {"maxLifetime": 3}}}
  ],
  "objects": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": {"BoxCollider": {"size": [100, 1, 100]}, "NavMeshSource": {"size": [100, 1, 100]}}},
    {"name": "Giant", "tag": "Player", "layer": "Hero", "transform": {"position": [0, 0, 10]},
     "components": {"CharacterController": {"height": 4, "radius": 1, "center": [0, 2, 0]},
                    "BoxCollider": {"isTrigger": true, "size": [2.4, 4, 2.4], "center": [0, 2, 0]},
                    "PlayerScript": {}}},
    {"name": "GunmanMarker", "tag": "Surrender"},
    {"name": "BruteMarker", "tag": "Surrender"},
    {"name": "Gunman", "tag": "Enemy",
     "components": {
       "RigidBody": {"freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
       "CharacterController": {"height": 1.8, "radius": 0.4, "center": [0, 0.9, 0]},
       "BoxCollider": {"isTrigger": true, "size": [1.2, 1.8, 1.2], "center": [0, 0.9, 0]},
       "Animator": {"controller": "@DATA@/soldier.json"},
       "LineRenderer": {"enabled": false}, "Light": {"enabled": false},
       "GunShoot": {"damagePerShot": 2},
       "EnemyScript": {"character": "Giant", "target": "Gunman", "Surrender": "GunmanMarker",
                       "child": "Gunman/Body", "bullet": {"template": "Bullet"}, "bulletShooter": "Gunman/Muzzle",
                       "gunLight": "Gunman/Muzzle", "gunParticles": "Gunman/Muzzle", "shootSpeed": 1000}},
     "children": [
       {"name": "Muzzle", "transform": {"position": [0, 1.4, 0.8]},
        "components": {"Light": {"enabled": false}, "ParticleEffect": {"playOnAwake": false}}},
       {"name": "Body", "components": {"CapsuleCollider": {"radius": 0.3, "height": 1.6, "center": [0, 0.9, 0]}}},
       {"name": "Detection",
        "components": {"BoxCollider": {"isTrigger": true, "size": [30, 6, 30]},
                       "EnemyShoot": {"anim": "Gunman", "enemy": "Gunman", "enemyScript": "Gunman",
                                      "captain": "Giant", "cc": "Gunman", "distancemin": 12}}}]},
    {"name": "Brute", "transform": {"position": [30, 0, 30]},
     "components": {
       "RigidBody": {"useGravity": false, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
       "CapsuleCollider": {"radius": 1, "height": 4, "center": [0, 2, 0]},
       "BoxCollider": {"isTrigger": true, "size": [2.4, 4, 2.4], "center": [0, 2, 0]},
       "NavMeshAgent": {"agentType": "Giant", "speed": 6},
       "NavFollow": {"enabled": false},
       "Animator": {"controller": "@DATA@/brute.json"},
       "BruteEnemyScript": {"character": "Giant", "target": "Brute", "Punch": "Brute/Fist", "Surrender": "BruteMarker"}},
     "children": [
       {"name": "Fist", "tag": "EPunch", "transform": {"position": [0, 2.5, 1.6]},
        "components": {"BoxCollider": {"isTrigger": true, "size": [1, 1, 1], "enabled": false}}},
       {"name": "Sensor",
        "components": {"BoxCollider": {"isTrigger": true, "size": [10, 6, 10]},
                       "BruteDetectScript": {"enemy": "Brute", "distancemin": 4}}}]}
  ]
})";
    // The token's slash is replaced along with it, so this path has to bring its own trailing
    // separator: "@DATA@/brute.json" becomes data followed directly by "brute.json".
    const std::string data = enemyData("");
    // The 7 is the length of "@DATA@/". Each pass removes one token and searches again from the
    // start, which ends only because the inserted path doesn't contain the token itself.
    for (size_t at; (at = text.find("@DATA@/")) != std::string::npos;) text.replace(at, 7, data);
    return text;
}

TEST(EnemyScene, GunmanAndBruteFromASceneFileFight) {
    EnemyWorld w;
    auto scene = prepareSceneText(sceneText(), "yard.json", SceneLoadInputs::from(w.world));
    // Checked before attaching, so a mistake in the scene text shows up as the loader's
    // diagnostics instead of as missing objects further down.
    ASSERT_TRUE(scene->ok()) << scene->diagnostics.text();
    attachScene(w.world, *scene);
    GameObject* gunman = w.world.find("Gunman");
    GameObject* brute = w.world.find("Brute");
    auto* giant = w.world.find("Giant")->getComponent<PlayerScript>();
    ASSERT_TRUE(gunman && brute && giant);
    EnemyScript* e = gunman->getComponent<EnemyScript>();
    ASSERT_NE(gunman->transform().find("Body"), nullptr);
    EXPECT_EQ(e->child.gameObject(), &gunman->transform().find("Body")->gameObject());  // a link to any collider
    // The scene sets no EnemyHealth. The 200 is startingHealth's default, already copied over when
    // the scene is attached, before any frame has run.
    EXPECT_FLOAT_EQ(e->EnemyHealth, 200.0f);

    // The sensor's links below are filled in during this frame, so these checks can't move above
    // it.
    w.frames(1);
    auto* sensor = brute->transform().find("Sensor")->gameObject().getComponent<BruteDetectScript>();
    EXPECT_EQ(sensor->enemyScript.get(), brute->getComponent<BruteEnemyScript>());  // found on the first frame
    EXPECT_EQ(sensor->nav.get(), brute->getComponent<NavMeshAgent>());
    // Found although the scene has this component disabled.
    EXPECT_EQ(sensor->navFollow.get(), brute->getComponent<NavFollow>());
    EXPECT_EQ(sensor->anim.get(), brute->getComponent<Animator>());

    // The giant stands within the gunman's range: it shoots at once, the ray (2) at the shot
    // and the bullet (the giant's own 5) when it arrives.
    for (int i = 0; i < 120 && w.world.findAllOfType<BulletScript>().empty(); ++i) w.frames(1);
    // The loop also ends after 120 frames without a shot; this tells the two endings apart.
    ASSERT_EQ(w.world.findAllOfType<BulletScript>().size(), 1u);
    // 100 less the ray's 2, which is the scene's GunShoot damagePerShot and not the default of 1.
    // This has to be read while the bullet is still in flight, before the next loop lets it land.
    EXPECT_EQ(giant->currentHealth, 98);
    for (int i = 0; i < 60 && !w.world.findAllOfType<BulletScript>().empty(); ++i) w.frames(1);
    // 98 less the bullet's 5. The exact value also shows that no second ray has hit by now, which
    // would have left 91.
    EXPECT_EQ(giant->currentHealth, 93);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace
}  // namespace st::game::test
