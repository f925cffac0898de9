// Sound: recipes turned into samples, the sound library filling the bank, and the SDL2_mixer
// device heard through SDL's disk driver (its output file holds every sample the device played):
// cues sound, the global audio pause holds them silent, music plays while its object is active,
// the window's suspension holds everything, and a missing device leaves the game silent.
#include "ClientFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/MixerBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

namespace st::test {
namespace {

TEST(SoundRecipes, NotesHaveTheirFrequencies) {
    const std::pair<const char*, float> cases[] = {
        {"A4", 440.0f}, {"A3", 220.0f}, {"C4", 261.63f}, {"C#4", 277.18f}, {"Eb5", 622.25f}, {"B2", 123.47f}};
    for (const auto& [name, hz] : cases) EXPECT_NEAR(noteFrequency(name), hz, 0.05f) << name;
    for (const char* bad : {"-", "H4", "C", "", "x9"}) EXPECT_EQ(noteFrequency(bad), 0.0f) << bad;
}

TEST(SoundRecipes, BadRecipesAreRefusedWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "layers"},
        {R"({"layers": []})", "layers"},
        {R"({"layers": [{"wave": "pluck"}]})", "wave"},
        {R"({"layers": [{"freq": [1, 2, 3]}]})", "freq"},
        {R"({"layers": [{"length": -1}]})", "length"},
        {R"({"layers": [{"notes": "C4 Q9"}]})", "Q9"},
        {R"({"layers": [{"gain": "loud"}]})", "gain"},
        {R"({"layers": [{"vibrato": 3}]})", "vibrato"},
    };
    for (const auto& [text, word] : cases) {
        SoundRecipe r;
        std::string error;
        EXPECT_FALSE(parseRecipe(Json::parse(text), r, error)) << text;
        EXPECT_NE(error.find(word), std::string::npos) << text << ": " << error;
    }
}

TEST(SoundRecipes, SynthesisFillsTheRecipesLengthWithBoundedSound) {
    SoundRecipe r;
    std::string error;
    ASSERT_TRUE(parseRecipe(Json::parse(R"({"layers": [
        {"wave": "noise", "freq": [2000, 200], "length": 0.1},
        {"wave": "sine", "freq": 220, "start": 0.3, "length": 0.2},
        {"wave": "square", "notes": "C4 - - E4", "beat": 0.1}]})"), r, error)) << error;
    EXPECT_FLOAT_EQ(r.duration(), 0.5f);
    const std::vector<float> s = synthesize(r, 8000);
    ASSERT_GE(s.size(), 4000u);
    auto peak = [&](float from, float to) {
        float p = 0;
        for (size_t i = static_cast<size_t>(from * 8000); i < static_cast<size_t>(to * 8000); ++i) p = std::max(p, std::abs(s[i]));
        return p;
    };
    EXPECT_GT(peak(0.0f, 0.05f), 0.1f);    // noise and the first note
    EXPECT_LT(peak(0.12f, 0.29f), 0.01f);  // all faded: a rest, and the sine waits for 0.3 s
    EXPECT_GT(peak(0.3f, 0.35f), 0.1f);
    EXPECT_LE(peak(0.0f, 0.5f), 1.0f);
    // Clips without a recipe still sound, each at its own pitch.
    const auto a = synthesize(defaultRecipeFor("Alpha"), 8000), b = synthesize(defaultRecipeFor("Beta"), 8000);
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.1f);
    EXPECT_NE(a, b);
}

TEST(SoundRecipes, LoudnessHearsLittleOfADeepRumble) {
    constexpr int rate = 8000;
    auto sine = [&](float hz, float amp, float seconds) {
        std::vector<float> s(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
        return s;
    };
    EXPECT_NEAR(loudness(sine(1000, 0.5f, 0.5f), rate), -9.0f, 0.5f);
    EXPECT_LT(loudness(sine(40, 0.5f, 0.5f), rate), -9.0f - 6.0f);
    EXPECT_EQ(loudness(std::vector<float>(4000, 0.0f), rate), -120.0f);
    EXPECT_EQ(loudness({}, rate), -120.0f);
    // The loudest 50 ms counts: a short burst in a long silence measures as the burst.
    std::vector<float> burst(static_cast<size_t>(2 * rate), 0.0f);
    const auto tone = sine(1000, 0.5f, 0.1f);
    std::copy(tone.begin(), tone.end(), burst.begin() + rate);
    EXPECT_NEAR(loudness(burst, rate), -9.0f, 0.5f);
}

TEST(SoundRecipes, EverySoundIsBroughtToItsLevelUnderTheCeiling) {
    // Layer gains far too high or far too low end up at the recipe's level either way.
    for (const char* text : {R"({"level": -18, "layers": [{"wave": "square", "freq": 300, "length": 0.3, "gain": 9}]})",
                             R"({"level": -18, "layers": [{"wave": "noise", "freq": 3000, "length": 0.3, "gain": 0.001}]})",
                             R"({"level": -24, "layers": [{"wave": "saw", "freq": [900, 100], "length": 0.3, "filter": 800}]})"}) {
        SoundRecipe r;
        std::string error;
        ASSERT_TRUE(parseRecipe(Json::parse(text), r, error)) << error;
        const std::vector<float> s = synthesize(r, 22050);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, kSoundCeiling) << text;
        EXPECT_NEAR(loudness(s, 22050), r.level, 1.0f) << text;
    }
    for (const auto& [text, word] : std::initializer_list<std::pair<const char*, const char*>>{
             {R"({"level": 0, "layers": [{}]})", "level"},
             {R"({"level": "loud", "layers": [{}]})", "level"},
             {R"({"loop": 1, "layers": [{}]})", "loop"},
             {R"({"layers": [{"filter": "low"}]})", "filter"}}) {
        SoundRecipe r;
        std::string error;
        EXPECT_FALSE(parseRecipe(Json::parse(text), r, error)) << text;
        EXPECT_NE(error.find(word), std::string::npos) << text << ": " << error;
    }
}

// Each cue of the game sounds like what it stands for: a blow thuds (deep, short), a shot cracks
// (bright at its start, short), an explosion booms (long), a button clicks (very short), and the
// music loops in time and without a click at the joint.
TEST(SoundRecipes, TheGamesCuesSoundLikeWhatTheyAre) {
    World game;
    installAudio(game);
    ASSERT_TRUE(installSounds(game, std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "content/sounds").empty());
    const SoundLibrary& lib = *game.system<SoundLibrary>();
    constexpr int rate = 22050;
    // Zero crossings a second in the first 40 ms: how bright the attack is.
    auto brightness = [&](const std::vector<float>& s) {
        int crossings = 0;
        const size_t n = std::min(s.size(), static_cast<size_t>(rate * 0.04));
        for (size_t i = 1; i < n; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
        return static_cast<float>(crossings) / 0.04f;
    };
    // Seconds the sound stays within 30 dB of its peak.
    auto ringing = [&](const std::vector<float>& s) {
        float peak = 0;
        size_t last = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        for (size_t i = 0; i < s.size(); ++i)
            if (std::abs(s[i]) > peak * 0.0316f) last = i;
        return static_cast<float>(last) / rate;
    };
    auto sound = [&](const char* clip) { return synthesize(lib.recipeForClip(clip), rate); };
    const auto punch = sound("PlayerPunch"), enemyPunch = sound("EnemyPunch"), shot = sound("Shoot"),
               boom = sound("Explosion"), click = sound("ButtonClick");
    EXPECT_GT(brightness(shot), 3.0f * brightness(punch));
    EXPECT_GT(brightness(shot), 3.0f * brightness(enemyPunch));
    EXPECT_LT(ringing(punch), 0.4f);
    EXPECT_LT(ringing(shot), 0.4f);
    EXPECT_GT(ringing(boom), 0.9f);
    EXPECT_LT(ringing(click), 0.08f);
    EXPECT_LT(lib.recipeForClip("ButtonClick").level, lib.recipeForClip("PlayerPunch").level);  // clicks are soft
    for (const char* music : {"MenuMusic", "LevelMusic"}) {
        const SoundRecipe r = lib.recipeForClip(music);
        EXPECT_TRUE(r.loop) << music;
        const auto s = synthesize(r, rate);
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(r.duration() * rate))) << music;  // whole beats
        float step = 0;
        for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), step) << music;
        EXPECT_LT(std::abs(s.front() - s.back()), 0.05f) << music;
    }
}

TEST(SoundLibrary, ClipsEnterTheBankWithTheirRecipesLengths) {
    World world;
    installAudio(world);
    const std::vector<std::string> problems = installSounds(world, clientDataDir() / "sounds");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Broken"), std::string::npos);
    SoundBank& bank = world.system<AudioSystem>()->bank();
    EXPECT_FLOAT_EQ(bank.lengthOf("Beep"), 0.4f);
    EXPECT_FLOAT_EQ(bank.lengthOf("Tune"), 1.0f);
    EXPECT_FLOAT_EQ(bank.lengthOf("Inline"), 0.25f);
    EXPECT_FALSE(bank.contains("Broken"));
    // The game's own sounds load without a problem.
    World game;
    installAudio(game);
    EXPECT_EQ(installSounds(game, std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "content/sounds"), std::vector<std::string>{});
    EXPECT_TRUE(game.system<AudioSystem>()->bank().contains("ButtonClick"));
}

// SDL's disk driver writes what the device plays into a file, in real time (or, `fast`, about
// ten times faster: each device buffer waits one millisecond).
class DiskAudio {
public:
    explicit DiskAudio(bool fast = false) {
        path_ = std::filesystem::temp_directory_path() / ("stomptown-audio-" + std::to_string(::getpid()) + ".raw");
        std::filesystem::remove(path_);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        if (fast) ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    ~DiskAudio() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_DISKAUDIODELAY");
        std::filesystem::remove(path_);
    }
    // Waits for `seconds` more of output and returns its left channel.
    std::vector<int16_t> record(double seconds) const {
        const size_t from = size();
        const auto want = static_cast<size_t>(seconds * 44100) * 4;
        for (int i = 0; i < 2000 && size() < from + want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::ifstream f(path_, std::ios::binary);
        f.seekg(static_cast<std::streamoff>(from));
        std::vector<int16_t> s(want / 2);
        f.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
        s.resize(static_cast<size_t>(f.gcount() / 2));
        std::vector<int16_t> left;
        for (size_t i = 0; i < s.size(); i += 2) left.push_back(s[i]);
        return left;
    }
    size_t size() const {
        std::error_code ec;
        const auto n = std::filesystem::file_size(path_, ec);
        return ec ? 0 : static_cast<size_t>(n);
    }
    // Waits for `seconds` more of output; returns the loudest sample in it (16-bit).
    int listen(double seconds) const {
        const size_t from = size();
        const auto want = static_cast<size_t>(seconds * 44100 * 4);
        for (int i = 0; i < 400 && size() < from + want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream f(path_, std::ios::binary);
        f.seekg(static_cast<std::streamoff>(from));
        std::vector<int16_t> s(want / 2);
        f.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
        s.resize(static_cast<size_t>(f.gcount() / 2));
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        return peak;
    }
    // Lets what the device had already mixed run out.
    void drain() const { listen(0.15); }

private:
    std::filesystem::path path_;
};

constexpr int kLoud = 2000;
constexpr int kSilent = 8;

TEST(AudioDevice, ACueIsHeardAndThePauseHoldsEveryVoiceSilent) {
    DiskAudio disk;
    World world;
    installAudio(world);
    installSounds(world, clientDataDir() / "sounds");
    std::string error;
    auto device = MixerBackend::open(world.system<SoundLibrary>(), error);
    ASSERT_TRUE(device) << error;
    EXPECT_GE(device->synthesisedSounds(), 3u);
    world.system<AudioSystem>()->setBackend(std::move(device));
    GameObject& speaker = world.createObject("Speaker");
    auto& source = speaker.addComponent<AudioSource>();
    source.playOnAwake = false;
    world.frame(1.0f / 60.0f);

    disk.drain();
    EXPECT_LT(disk.listen(0.2), kSilent);
    source.playOneShot("Beep");
    source.playOneShot("Inline");  // cues overlap
    EXPECT_GT(disk.listen(0.25), kLoud);

    setAudioPaused(world, true);
    disk.drain();
    source.playOneShot("Beep");  // held from its start
    EXPECT_LT(disk.listen(0.3), kSilent);
    setAudioPaused(world, false);
    EXPECT_GT(disk.listen(0.25), kLoud);
}

// Every clip of the game, played alone through the device and recorded: no sample above -1 dB
// below full scale, and the loudest cue at most 6 dB louder than the softest.
TEST(AudioDevice, TheGamesCuesNeverClipAndAreAboutAsLoudAsEachOther) {
    DiskAudio disk(true);
    World world;
    installAudio(world);
    ASSERT_TRUE(installSounds(world, std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "content/sounds").empty());
    const SoundLibrary& lib = *world.system<SoundLibrary>();
    std::string error;
    auto device = MixerBackend::open(&lib, error);
    ASSERT_TRUE(device) << error;
    ASSERT_EQ(device->sampleRate(), 44100);
    const double ceiling = 32768.0 * std::pow(10.0, -1.0 / 20.0);
    std::map<std::string, float> heard;
    uint64_t id = 1;
    for (const auto& [clip, recipeId] : lib.clips()) {
        const SoundRecipe& r = *lib.recipe(recipeId);
        disk.record(0.1);  // what was mixed before runs out
        Voice v;
        v.id = id++;
        v.clip = clip;
        v.length = r.duration();
        device->start(v);
        const std::vector<int16_t> s = disk.record(r.duration() + 0.3);
        device->stop(v.id);
        const auto first = std::find_if(s.begin(), s.end(), [](int16_t x) { return std::abs(x) > 8; });
        ASSERT_NE(first, s.end()) << clip << " was not heard";
        std::vector<float> played;
        int peak = 0;
        for (auto it = first; it != s.end() && played.size() < static_cast<size_t>(r.duration() * 44100); ++it) {
            played.push_back(static_cast<float>(*it) / 32768.0f);
            peak = std::max(peak, std::abs(static_cast<int>(*it)));
        }
        EXPECT_LE(peak, ceiling) << clip << " clips";
        heard[clip] = loudness(played, 44100);
    }
    ASSERT_EQ(heard.size(), lib.clips().size());
    const auto [soft, loud] = std::minmax_element(heard.begin(), heard.end(),
                                                  [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [clip, db] : heard) std::printf("%-14s %6.1f dB\n", clip.c_str(), db);
    EXPECT_LE(loud->second - soft->second, 6.0f) << loud->first << " " << loud->second << " dB, " << soft->first << " "
                                                 << soft->second << " dB";
    EXPECT_GT(soft->second, -26.0f) << soft->first;
}

TEST(AudioDevice, MusicPlaysWhileItsObjectIsActive) {
    DiskAudio disk;
    World world;
    installAudio(world);
    installSounds(world, clientDataDir() / "sounds");
    std::string error;
    auto device = MixerBackend::open(world.system<SoundLibrary>(), error);
    ASSERT_TRUE(device) << error;
    world.system<AudioSystem>()->setBackend(std::move(device));
    auto music = GameObject::create("Music");
    auto& source = music->addComponent<AudioSource>();
    source.clip = "Tune";
    source.loop = true;
    GameObject& placed = world.attach(music);  // plays on awake, as a scene's music starts with it
    world.frame(1.0f / 60.0f);
    EXPECT_GT(disk.listen(0.3), kLoud);
    for (int i = 0; i < 90; ++i) world.frame(1.0f / 60.0f);  // past the tune's one-second length
    EXPECT_GT(disk.listen(0.5), kLoud);                        // it loops
    placed.setActive(false);
    disk.drain();
    EXPECT_LT(disk.listen(0.3), kSilent);
}

TEST(AudioDevice, TheWindowInTheBackgroundHoldsTheLoopAndTheSound) {
    DiskAudio disk;
    ClientFixture f([](ClientOptions& o) {
        o.audio = true;
        o.suspendable = true;
        o.fixedFrameTime = 0.0;  // real frame time
    });
    ASSERT_TRUE(f.started);
    ASSERT_NE(f.client->audioDevice(), nullptr);
    auto music = GameObject::create("Music");
    auto& source = music->addComponent<AudioSource>();
    source.clip = "Tune";
    source.loop = true;
    f.world().attach(music);
    f.frames(2);
    EXPECT_GT(disk.listen(0.2), kLoud);

    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(f.client->window().sdl());
        f.client->handle(e);
    };
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const uint64_t frame = f.world().clock().frame;
    f.frames(3);
    EXPECT_TRUE(f.client->suspended());
    EXPECT_EQ(f.world().clock().frame, frame);
    disk.drain();
    EXPECT_LT(disk.listen(0.3), kSilent);
    // The game's own switches are left alone.
    EXPECT_FALSE(audioPaused(f.world()));
    EXPECT_EQ(f.world().timeScale(), 1.0f);

    f.frames(1);  // the loop goes on waiting while the window is away
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    f.frames(1);
    EXPECT_FALSE(f.client->suspended());
    EXPECT_EQ(f.world().clock().frame, frame + 1);
    // The time away is not one long frame.
    EXPECT_LT(f.world().clock().unscaledDeltaTime, 0.1f);
    EXPECT_GT(disk.listen(0.2), kLoud);

    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    f.frames(1);
    EXPECT_EQ(f.world().clock().frame, frame + 1);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    f.frames(1);
    EXPECT_EQ(f.world().clock().frame, frame + 2);
}

TEST(AudioDevice, WithoutADeviceTheGameStartsSilentWithOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ClientFixture f([](ClientOptions& o) { o.audio = true; });
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(f.started);
    EXPECT_EQ(f.client->audioDevice(), nullptr);
    int lines = 0;
    for (const Json& e : f.trace)
        if (e["type"] == "log" && e["text"].get<std::string>().rfind("audio: no audio device", 0) == 0) ++lines;
    EXPECT_EQ(lines, 1);
    GameObject& speaker = f.world().createObject("Speaker");
    speaker.addComponent<AudioSource>().playOneShot("Beep");
    f.frames(2);
    EXPECT_EQ(f.count("cue"), 1);
}

}  // namespace
}  // namespace st::test
