// Data files are read only when they are regular files of a bounded size (a device, a pipe or a
// huge file is refused at once, by name), and JSON text is refused past a nesting depth.
#include "engine/core/DataFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace st::test {
namespace {

using ::testing::HasSubstr;

TEST(DataFile, OnlyRegularFilesOfABoundedSizeAreRead) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "stomptown-data-file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(dir / "small.txt") << "hello";
    std::ofstream(dir / "huge.txt").put('x');
    std::filesystem::resize_file(dir / "huge.txt", kMaxDataFileBytes + 1);  // sparse: costs no disk
    const std::pair<std::string, const char*> refused[] = {
        {"/dev/zero", "not a regular file"},
        {fifo.string(), "not a regular file"},  // no writer: a blocking open would wait for ever
        {dir.string(), "a directory"},
        {(dir / "huge.txt").string(), "larger than 67108864 bytes"},
        {(dir / "missing.txt").string(), "No such file"},
    };
    for (const auto& [path, why] : refused) {
        SCOPED_TRACE(path);
        const FileText f = readRegularFile(path);
        EXPECT_FALSE(f.text.has_value());
        EXPECT_THAT(f.error, HasSubstr(why));
    }
    const FileText small = readRegularFile((dir / "small.txt").string());
    ASSERT_TRUE(small.text.has_value()) << small.error;
    EXPECT_EQ(*small.text, "hello");
    EXPECT_FALSE(readRegularFile((dir / "small.txt").string(), 4).text.has_value());
    std::filesystem::remove_all(dir);
}

TEST(DataFile, JsonNestingIsBoundedAndRepeatedKeysAreNamed) {
    struct Case {
        std::string text;
        bool comments;
        bool ok;
        size_t line, column;
        const char* error;
    } cases[] = {
        {std::string(200, '[') + std::string(200, ']'), false, true, 0, 0, ""},
        {std::string(201, '[') + std::string(201, ']'), false, false, 1, 201, "nested deeper than 200 levels"},
        {std::string(100000, '['), false, false, 1, 201, "nested deeper than 200 levels"},
        // Brackets inside strings and comments do not count.
        {"[\"" + std::string(300, '[') + "\\\"\"]", false, true, 0, 0, ""},
        {"// " + std::string(300, '{') + "\n[/* " + std::string(300, '[') + " */ 1]", true, true, 0, 0, ""},
        {"{\"a\": 1e999}", false, false, 1, 7, "number overflow"},
        {"{\"a\": 1,\n \"a\": }", false, false, 2, 7, "unexpected '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const JsonParseResult r = parseJsonText(c.text, c.comments);
        EXPECT_EQ(r.value.has_value(), c.ok) << r.error;
        if (c.ok) continue;
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.column, c.column);
        EXPECT_THAT(r.error, HasSubstr(c.error));
    }
    const JsonParseResult r = parseJsonText(R"({"a": 1, "b": [{"c/d": 1, "c/d": 2}, {"c/d": 3}], "a": 4})");
    ASSERT_TRUE(r.value.has_value());
    EXPECT_EQ(r.duplicateKeys, (std::vector<std::string>{"/b/0/c~1d", "/a"}));
    EXPECT_EQ((*r.value)["a"], 4);
}

}  // namespace
}  // namespace st::test
