// Controller files: read from the content directory, parsed once and shared, refused with a
// message naming the place when malformed; the Animator type as the scene loader sees it.
#include "AnimationFixture.h"

#include <fstream>
#include <sstream>

namespace st::test {
namespace {

using ControllerFilesTest = AnimationTest;

// Pairs one controller text with a fragment of the error it must cause. The fragment is searched
// for inside the message, so wording around it may change while the named place and reason must
// stay.
struct BadCase {
    const char* json;
    const char* message;  // part of the error
};

// Needs no world: the text goes straight to fromJson, so this is a plain TEST without the fixture.
TEST(ControllerFormat, MalformedControllersAreRefusedWithThePlace) {
    // Each text is meant to have a single fault, so that the expected one is what gets reported.
    // The transition to "B" has an exit time, leaving the unknown state as its only mistake, and
    // the event with a bad arg sits at 0.5 s, inside the default clip length of 1 s. When adding a
    // case, keep the rest of the text valid. Indices in the places count from 0.
    const BadCase cases[] = {
        {R"({"states": []})", "a controller needs at least one state"},
        {R"({"states": [{"name": "A", "lenght": 2}]})", "states[0]: unknown key \"lenght\""},
        {R"({"states": [{"name": "A", "length": 0}]})", "states[0].length: a clip length must be above 0"},
        {R"({"states": [{"name": "A", "speed": -1}]})", "states[0].speed: a speed cannot be negative"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: a second state \"A\""},
        {R"({"states": [{"name": "any"}]})", "\"any\" stands for any state"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "function": "f"}]}]})",
         "states[0].events[0].time: outside the clip"},
        {R"({"states": [{"name": "A", "events": [{"time": 0.5, "function": "f", "arg": [1]}]}]})",
         "states[0].events[0].arg: expected a number, a string or true/false"},
        {R"({"states": [{"name": "A", "rootMotion": {"velocity": [0, 1]}}]})",
         "states[0].rootMotion.velocity: expected [x, y, z]"},
        {R"({"states": [{"name": "A", "rootMotion": {"jump": {"time": 0.1}}}]})",
         "states[0].rootMotion.jump: missing \"speed\""},
        {R"({"parameters": [{"name": "P", "type": "double"}], "states": [{"name": "A"}]})",
         "parameters[0].type: expected bool, float, int or trigger"},
        {R"({"parameters": [{"name": "P", "type": "int", "default": 1.5}], "states": [{"name": "A"}]})",
         "parameters[0].default: expected a whole number"},
        {R"({"parameters": [{"name": "P", "type": "bool"}, {"name": "P", "type": "float"}], "states": [{"name": "A"}]})",
         "parameters[1]: a second parameter \"P\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "transitions[0].to: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "transitions[0]: a transition needs a condition or an exit time"},
        {R"({"parameters": [{"name": "P", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "true"}]}]})",
         "transitions[0].conditions[0].mode: \"true\" does not apply to the float parameter \"P\""},
        {R"({"parameters": [{"name": "P", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "equals"}]}]})",
         "transitions[0].conditions[0]: missing \"value\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Q"}]}]})",
         "transitions[0].conditions[0].parameter: no parameter \"Q\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "hasExitTime": true, "canTransitionToSelf": true}]})",
         "canTransitionToSelf: applies to transitions from \"any\" only"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState: no state \"B\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Only a ControllerError counts as a refusal. An exception of another type leaves the test
        // body, and gtest reports that as a failure.
        try {
            AnimatorController::fromJson(Json::parse(c.json), "test");
            // Reached only when fromJson returns normally. It is a non-fatal failure, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The state "First" gives nothing but its name, so what is read from it are the defaults. "Second"
// sets its values and lists its events out of order.
TEST(ControllerFormat, DefaultsAndOrderAreKept) {
    auto c = AnimatorController::fromJson(Json::parse(R"({
        "parameters": [{"name": "B", "type": "bool", "default": true}, {"name": "F", "type": "float", "default": 2.5},
                       {"name": "I", "type": "int", "default": -4}, {"name": "T", "type": "trigger"}],
        "states": [{"name": "First"},
                   {"name": "Second", "loop": true, "speed": 0.5, "length": 2,
                    "events": [{"time": 1.5, "function": "late", "arg": 2}, {"time": 0.5, "function": "early", "arg": 0.5},
                               {"time": 0.5, "function": "alsoEarly", "arg": "s"}]}],
        "defaultState": "Second"})"),
                                            "test");
    // The default state is kept as an index into states, not as a name: "Second" is entry 1.
    EXPECT_EQ(c->defaultState, 1);
    EXPECT_EQ(c->gravity, 9.81f);
    EXPECT_TRUE(c->parameters[0].b);
    EXPECT_EQ(c->parameters[1].f, 2.5f);
    EXPECT_EQ(c->parameters[2].i, -4);
    // A trigger uses the same flag as a bool and starts unset.
    EXPECT_FALSE(c->parameters[3].b);
    const StateDef& first = c->states[0];
    EXPECT_EQ(first.length, 1.0f);
    EXPECT_FALSE(first.loop);
    EXPECT_EQ(first.speed, 1.0f);
    EXPECT_FALSE(first.rootMotion.any);
    const StateDef& s = c->states[1];
    ASSERT_EQ(s.events.size(), 3u);
    // Events are sorted by time, and equal times keep their order in the file. Listed as late
    // (1.5), early (0.5), alsoEarly (0.5), they come out as early, alsoEarly, late.
    EXPECT_EQ(s.events[0].function, "early");
    EXPECT_EQ(s.events[1].function, "alsoEarly");
    EXPECT_EQ(s.events[2].function, "late");
    // std::get throws if the variant holds another type, so these lines also check that 0.5 was
    // kept as a float, "s" as a string and 2 as an int.
    EXPECT_EQ(std::get<float>(s.events[0].arg), 0.5f);
    EXPECT_EQ(std::get<std::string>(s.events[1].arg), "s");
    EXPECT_EQ(std::get<int>(s.events[2].arg), 2);
}

TEST_F(ControllerFilesTest, AFileIsParsedOnceAndShared) {
    GameObject& a = actor("A");
    GameObject& b = actor("B");
    Animator& first = animate(a, "giant.json");
    Animator& second = animate(b, "giant.json");
    // No frame has run yet: the controller is already there once the component has been added and
    // is asked for it.
    ASSERT_TRUE(first.hasController());
    // Both animators must point at the same parsed data, not at equal copies, and the cache must
    // have read the file once for the two of them.
    EXPECT_EQ(first.controllerData(), second.controllerData());
    EXPECT_EQ(system->cache().filesRead(), 1u);
    // Shared data, separate state.
    first.setBool("Run", true);
    t.frames(2);
    EXPECT_EQ(first.currentStateName(), "Run");
    EXPECT_EQ(second.currentStateName(), "Idle");
    // Parameter values belong to the animator. If they lived in the shared controller, setting Run
    // on the first would set the second running too.
    EXPECT_FALSE(second.getBool("Run"));
}

TEST_F(ControllerFilesTest, ABadFileIsOneErrorPerAnimatorAndLeavesItInert) {
    struct FileCase {
        const char* file;
        const char* message;
    };
    // Seven files, each failing in its own way: unreadable, not JSON, nested too deep, or valid
    // JSON with a value that is refused.
    for (const FileCase& c : {FileCase{"broken.json", "not valid JSON"},
                              FileCase{"bad_state.json", "states[0].length: a clip length must be above 0"},
                              FileCase{"missing.json", "cannot read the file"},
                              FileCase{"number_overflow.json", "not valid JSON at line 1, column 40: number overflow"},
                              FileCase{"too_deep.json", "not valid JSON at line 1, column 238: nested deeper than 200"},
                              FileCase{"huge_gravity.json", "gravity: 1e+30 is out of range"},
                              FileCase{"huge_velocity.json", "states[0].rootMotion.velocity: 1e+30 is out of range"}}) {
        SCOPED_TRACE(c.file);
        trace.clear();
        // The cache lives as long as the fixture's world, so its count grows from case to case and
        // is compared with the value before this one.
        const size_t readBefore = system->cache().filesRead();
        GameObject& a = actor("A");
        GameObject& b = actor("B");
        Animator& first = animate(a, c.file);
        animate(b, c.file);
        // Calls on an animator without a controller must neither throw nor add error lines; the
        // count of two below covers these calls and the three frames.
        first.setBool("Run", true);
        first.play("Idle");
        t.frames(3);
        EXPECT_FALSE(first.hasController());
        EXPECT_EQ(first.currentStateName(), "");
        const auto errors = lines("error");
        ASSERT_EQ(errors.size(), 2u);
        // rfind with position 0 looks only at the start, so a result of 0 means the line begins
        // with this text.
        EXPECT_EQ(errors[0].rfind("Animator on A: controller \"" + std::string(c.file) + "\": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(errors[1].rfind("Animator on B:", 0), 0u) << errors[1];
        // From the first colon on, both lines must be equal: the second animator repeats the
        // stored reason, and only the object's name differs.
        EXPECT_EQ(errors[1].substr(errors[1].find(':')), errors[0].substr(errors[0].find(':')));
        // One more read for two animators: a failed file is cached like a good one. The missing
        // file counts as a read as well.
        EXPECT_EQ(system->cache().filesRead(), readBefore + 1) << "the failure is remembered";
        t.world.destroy(a);
        t.world.destroy(b);
    }
    // Seven files, one read each.
    EXPECT_EQ(system->cache().filesRead(), 7u);
}

// Repeated keys load (the last value counts) with one warning per key, from the animator that
// read the file, as in scene files.
TEST_F(ControllerFilesTest, RepeatedKeysAreWarnedOfOncePerFile) {
    GameObject& a = actor("A");
    GameObject& b = actor("B");
    Animator& first = animate(a, "repeated_keys.json");
    animate(b, "repeated_keys.json");
    t.frames(1);
    ASSERT_TRUE(first.hasController());
    // 2.5 is the last of the lengths given for this state, so the later value has replaced the
    // earlier.
    EXPECT_EQ(first.controllerData()->states[0].length, 2.5f);
    EXPECT_EQ(first.currentStateName(), "Idle");
    EXPECT_TRUE(lines("error").empty());
    // Only A appears in the expected lines. B gets the controller from the cache, so it has
    // nothing to warn of.
    const std::string head = "Animator on A: controller \"repeated_keys.json\": warning: ";
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           head + "states[0].length: the key is given more than once; the last value is used",
                           head + "defaultState: the key is given more than once; the last value is used"}));
    EXPECT_EQ(system->cache().filesRead(), 1u);
}

// The lines are written at the call, with no frame needed. Dance is misused three times, counting
// the getBool below, and Run twice, yet each name gets one line.
TEST_F(ControllerFilesTest, ParameterMistakesAreOneDebugLinePerName) {
    GameObject& o = actor("Giant");
    Animator& a = animate(o, "giant.json");
    a.setBool("Dance", true);
    a.setBool("Dance", false);
    a.setFloat("Run", 1.0f);
    // A trigger call on a bool is a mistake too, but the setFloat before it has already used up
    // the line for "Run".
    a.setTrigger("Run");
    EXPECT_FALSE(a.getBool("Dance"));
    // The refused setFloat of 1.0 has not been converted into a true flag.
    EXPECT_FALSE(a.getBool("Run"));
    EXPECT_EQ(lines(), (std::vector<std::string>{"Animator on Giant: no parameter \"Dance\"",
                                                 "Animator on Giant: parameter \"Run\" is a bool, not a float"}));
}

TEST_F(ControllerFilesTest, PathsAreRelativeToTheContentDirectoryUnlessAbsolute) {
    EXPECT_EQ(AnimationSystem().contentDir(), std::string(STOMPTOWN_SOURCE_DIR) + "/content");
    EXPECT_EQ(system->resolve("giant.json"), animationDataDir() + "/giant.json");
    // With a content directory that holds no controllers, the load below can succeed only if the
    // absolute path is used as it stands.
    system->setContentDir("/nowhere");
    GameObject& o = actor();
    Animator& a = animate(o, animationDataDir() + "/events.json");
    EXPECT_TRUE(a.hasController());
}

TEST_F(ControllerFilesTest, TheSceneLoaderMakesAnimatorsByNameAndTemplatesCopyTheirFields) {
    const TypeInfo* info = t.world.types().find("Animator");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const FieldInfo& f : info->fields) names.push_back(f.name);
    // The whole list is compared, in order, so a field added to Animator's description has to be
    // added here too.
    EXPECT_EQ(names, (std::vector<std::string>{"controller", "applyRootMotion", "speed"}));

    // The template is created outside the world; only the two objects spawned from it take part in
    // the frames.
    auto tmpl = GameObject::create("Soldier");
    // Made through the type's own factory, the way a loader that knows only the name would do it,
    // then cast to reach the fields.
    auto made = std::dynamic_pointer_cast<Animator>(info->create());
    ASSERT_NE(made, nullptr);
    made->controller = "giant.json";
    made->speed = 2.0f;
    tmpl->addComponentShared(made);
    GameObject* one = t.world.spawn(*tmpl, Vec3(0.0f), kIdentity);
    GameObject* two = t.world.spawn(*tmpl, Vec3(10, 0, 0), kIdentity);
    Animator* a1 = one->getComponent<Animator>();
    Animator* a2 = two->getComponent<Animator>();
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(a2->speed, 2.0f);
    EXPECT_TRUE(a1->hasController());
    a1->setBool("Run", true);
    t.seconds(0.5);
    EXPECT_EQ(a1->currentStateName(), "Run");
    EXPECT_EQ(a2->currentStateName(), "Idle");
    // Half a second is 30 frames. The first is spent entering Idle and changing to Run, which
    // leaves 29 that move: 29 / 60 s × 16 m/s is about 7.73 m. The copied speed of 2 doubles the 8
    // m/s of the clip.
    EXPECT_NEAR(one->transform().position().z, 29.0f / 60.0f * 16.0f, 1e-3f);  // 29 frames running at 2 x 8 m/s
    // The second copy shares the controller but not the Run flag, so it stays exactly where it was
    // spawned.
    EXPECT_EQ(two->transform().position(), Vec3(10, 0, 0));
}

// Keeps the format's document honest: its first json block is cut out and run, so changing that
// example can break this test.
TEST_F(ControllerFilesTest, TheDocumentedExampleLoadsAndRuns) {
    std::ifstream in(std::string(STOMPTOWN_SOURCE_DIR) + "/docs/animation-format.md");
    ASSERT_TRUE(in) << "docs/animation-format.md";
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const size_t begin = doc.find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    // The opening fence with its newline is 8 characters long. Searching from behind it finds the
    // closing fence, not the opening one again.
    const size_t end = doc.find("```", begin + 8);
    auto c = AnimatorController::fromJson(Json::parse(doc.substr(begin + 8, end - begin - 8)), "example");

    // Receives the example's events by name, so the handler names must match the function names in
    // the document.
    struct PunchSink : Behaviour {
        ST_COMPONENT(PunchSink)
    public:
        // Must be set before the first event arrives, since the handlers use it unchecked.
        Journal* journal = nullptr;
        static void describe(Fields<PunchSink>& f) {
            f.handler("CollisionOn", &PunchSink::on);
            f.handler("CollisionOff", &PunchSink::off);
            f.handler("particlePlay", &PunchSink::particles);
        }
        void on() { journal->push_back("CollisionOn"); }
        void off() { journal->push_back("CollisionOff"); }
        void particles() { journal->push_back("particlePlay"); }
    };
    // Created directly, not with actor(), so no EventSink writes to the same journal.
    GameObject& o = t.world.createObject("Giant");
    o.addComponent<PunchSink>().journal = &t.journal;
    Animator& a = o.addComponent<Animator>();
    a.useController(c);
    // This frame enters the default state before the trigger is set; the next one changes to
    // Punch.
    t.frames(1);
    a.setTrigger("Punch");
    t.frames(1);
    EXPECT_EQ(a.currentStateName(), "Punch");
    // Long enough for the punch to play out, raise its three events in order and return to Idle by
    // itself.
    t.seconds(1.0);
    EXPECT_EQ(t.journal, (Journal{"CollisionOn", "particlePlay", "CollisionOff"}));
    EXPECT_EQ(a.currentStateName(), "Idle");
    a.setBool("Run", true);
    t.seconds(1.0);
    // A loose lower bound: it shows that running moves the object forward without fixing the
    // example's exact speed.
    EXPECT_GT(o.transform().position().z, 5.0f);
}

}  // namespace
}  // namespace st::test
