// The level types as the scene loader and the animation data see them: registered by name, and
// every clip event and state behaviour of the forms' controllers answered by the code.
#include "LevelFixture.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

// Checks the level types' registration and reflected data without building a world. The first two
// tests fill a fresh TypeRegistry and look types up by the strings that scene and controller data
// use, names the compiler cannot check against the code. The third takes PlayerScript's TypeInfo
// directly, writes fields through it from JSON, then turns a fresh instance back into JSON to
// compare the defaults.
TEST(LevelTypes, EveryClassIsRegisteredForSceneFiles) {
    TypeRegistry types;
    registerLevelTypes(types);
    for (const char* name :
         {"PlayerScript", "BruteBehaviourScript", "HumanScript", "HumanBehaviourScript", "FlyUpScript", "FlyDown"}) {
        SCOPED_TRACE(name);
        const TypeInfo* t = types.find(name);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->create);
        // Building an instance and asking for its own name catches a factory registered under
        // another class's name, which the lookup alone would miss.
        EXPECT_EQ(t->create()->typeInfo().name, name);
    }
}

TEST(LevelTypes, ControllerEventsAndStateBehavioursMatchTheCode) {
    TypeRegistry types;
    registerLevelTypes(types);
    struct Case {
        std::shared_ptr<const AnimatorController> controller;
        const char* form;
        const char* stateBehaviour;
    };
    for (const Case& c : {Case{giantController(), "PlayerScript", "BruteBehaviourScript"},
                          Case{humanController(), "HumanScript", "HumanBehaviourScript"}}) {
        SCOPED_TRACE(c.form);
        const TypeInfo* form = types.find(c.form);
        ASSERT_NE(form, nullptr);
        // Counted so that a controller whose states carry no events fails below instead of passing
        // with nothing checked.
        int events = 0;
        for (const StateDef& s : c.controller->states) {
            for (const ClipEvent& e : s.events) {
                EXPECT_NE(form->handler(e.function), nullptr) << s.name << ": " << e.function;
                ++events;
            }
            for (const BehaviourSpec& b : s.behaviours) EXPECT_EQ(b.type, c.stateBehaviour) << s.name;
        }
        EXPECT_GT(events, 0);
    }
}

TEST(LevelTypes, SceneDataSetsThePlayersFieldsByName) {
    const TypeInfo& t = typeInfoOf<PlayerScript>();
    PlayerScript p;
    // The smallest reader the field calls accept: an error fails the test, and no object is
    // resolved because the three fields read here hold plain values.
    struct Reader : FieldReader {
        GameObject* resolveObject(const Json&) override { return nullptr; }
        void error(const std::string& m) override { ADD_FAILURE() << m; }
        void warning(const std::string&) override {}
        void pushPath(const std::string&) override {}
        void popPath() override {}
    } reader;
    t.field("flashColor")->read(p, Json::array({0.5, 0.0, 0.0, 1.0}), reader);
    // The enum is read from a bare number, so Punch has to keep the value 3; reordering the
    // enumerators would change what saved data means.
    t.field("currentState")->read(p, 3, reader);
    t.field("spinnerNumber")->read(p, 4.0, reader);
    EXPECT_EQ(p.flashColor, (Color{0.5f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(p.currentState, BruteAnimationStates::Punch);
    EXPECT_FLOAT_EQ(p.spinnerNumber, 4.0f);
    // The form's defaults, private state included.
    const Json fields = t.fieldsToJson(PlayerScript());
    EXPECT_EQ(fields["jumpSpeed"], 100.0);
    EXPECT_EQ(fields["shootSpeed"], 100.0);
    EXPECT_EQ(fields["rayheight"], 5.0);
    EXPECT_EQ(fields["isAdsShown"], false);
    EXPECT_EQ(fields["h"], 0.0);
    EXPECT_TRUE(fields.contains("Effect15"));
    EXPECT_TRUE(fields.contains("EffectPanel"));
}

}  // namespace
}  // namespace st::game::test
