// The sounds files are outside data like the scenes: a file of the wrong shape, with numbers out
// of bounds or nested too deep is reported with its file and the rest of the sounds still load.
#include "engine/audio/SoundLibrary.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>

namespace st::test {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kData = std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "tests/engine/audio/data";

TEST(SoundFiles, BadFilesAreReportedAndNothingElseIsLost) {
    const std::pair<const char*, const char*> cases[] = {
        {"recipes_array.json", "\"recipes\" must be an object"},
        {"clips_array.json", "\"clips\" must be an object"},
        {"clips_number.json", "\"clips\" must be an object"},
        {"clips_string.json", "\"clips\" must be an object"},
        {"huge_length.json", "recipe 'drone': \"length\" must be a number between -100000 and 100000"},
        {"long_sound.json", "recipe 'drone': the sound would last longer than 60 s"},
        {"many_notes.json", "recipe 'tune': more than 4096 notes in a layer"},
        {"too_deep.json", "not valid JSON at line 1, column 235: nested deeper than 200 levels"},
        {"infinite_gain.json", "not valid JSON at line 1, column 56: number overflow"},
        {"unknown_key.json", "unknown key 'recipe'"},
        {"repeated_recipe.json", "/recipes/r: the key is given more than once"},
    };
    const auto dir = std::filesystem::path(::testing::TempDir()) / "stomptown-sound-files";
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(kData / "bad" / file, dir / file);
        std::filesystem::copy_file(kData / "good.json", dir / "good.json");
        SoundLibrary lib;
        const std::vector<std::string> problems = lib.load(dir);
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        EXPECT_THAT(problems[0], HasSubstr(file));
        EXPECT_THAT(problems[0], HasSubstr(message));
        // The good file beside it is read whole.
        EXPECT_EQ(lib.clips().count("Click"), 1u);
        ASSERT_NE(lib.recipe("click"), nullptr);
        for (const auto& [id, recipe] : lib.recipes()) EXPECT_LE(recipe.duration(), kMaxSeconds) << id;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace st::test
