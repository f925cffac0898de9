// Opening links: which links are taken, what a headless run does, and that the opener is started
// without a shell, the link being one argument.
#include "engine/platform/LinkOpener.h"

#include "engine/core/World.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace st {
namespace {

TEST(CheckLink, AcceptsWebAndStoreLinksOnly) {
    struct Case {
        std::string url;
        LinkKind kind;
    };
    const std::vector<Case> cases = {
        {"http://example.com", LinkKind::Web},
        {"https://example.com/page?x=1#top", LinkKind::Web},
        {"HTTPS://Example.com", LinkKind::Web},
        {"market://details?id=com.stomptown.game", LinkKind::Market},
        {"file:///etc/passwd", LinkKind::Refused},
        {"javascript:alert(1)", LinkKind::Refused},
        {"ftp://example.com/f", LinkKind::Refused},
        {"", LinkKind::Refused},
        {"garbage", LinkKind::Refused},
        {"-https://example.com", LinkKind::Refused},
        {"http:/example.com", LinkKind::Refused},
        {"https://", LinkKind::Refused},
        {"https:///path", LinkKind::Refused},
        {"market://", LinkKind::Refused},
        {"https://example.com/a b", LinkKind::Refused},
        {"https://example.com/\nsecond", LinkKind::Refused},
        {"https://example.com/\x7f", LinkKind::Refused},
        {"https://ex\xc3\xa4mple.com", LinkKind::Refused},
        {"https://example.com/\"quoted\"", LinkKind::Refused},
        {"https://example.com/'q'", LinkKind::Refused},
        {"https://example.com/`id`", LinkKind::Refused},
        {"https://example.com/$(id)", LinkKind::Refused},
        {"https://example.com/a|b", LinkKind::Refused},
        {"https://example.com/?a=1&b=2", LinkKind::Refused},
        {"https://-example.com", LinkKind::Refused},
        {"market://-details?id=x", LinkKind::Refused},
        {"https://example-site.com/-page", LinkKind::Web},
        {"https://example.com/" + std::string(LinkOpener::kMaxUrlLength - 20, 'a'), LinkKind::Web},
        {"https://example.com/" + std::string(LinkOpener::kMaxUrlLength - 19, 'a'), LinkKind::Refused},
    };
    for (const auto& c : cases) {
        const LinkCheck check = checkLink(c.url);
        EXPECT_EQ(check.kind, c.kind) << c.url.substr(0, 60);
        // A reason is given exactly when the link is refused.
        EXPECT_EQ(check.reason.empty(), c.kind != LinkKind::Refused) << c.url.substr(0, 60);
    }
}

struct Opener {
    // Builds a world whose platform starts no process: the spawn function records its arguments
    // and returns spawnResult, 0 for a successful start or an errno value for a failed one. Tests
    // can so check what would have been run.
    explicit Opener(bool headless, int spawnResult = 0) {
        world.trace().setListener([this](const Json& j) { trace.push_back(j); });
        PlatformOptions options;
        options.headless = headless;
        options.spawn = [this, spawnResult](const std::vector<std::string>& argv, pid_t& pid) {
            spawned.push_back(argv);
            // No child exists, so there is no process id to report.
            pid = 0;
            return spawnResult;
        };
        installPlatform(world, options);
    }
    // Returns copies of the trace lines of one type, in order. The result is a temporary, so a
    // value needed later has to be copied out of it.
    std::vector<Json> of(const char* type) const {
        std::vector<Json> out;
        for (const auto& j : trace)
            if (j["type"] == type) out.push_back(j);
        return out;
    }
    World world;
    std::vector<Json> trace;
    std::vector<std::vector<std::string>> spawned;
};

TEST(LinkOpener, WindowedRunHandsTheLinkToXdgOpenAsOneArgument) {
    Opener o(false);
    // The parentheses, semicolon and > pass the link check but mean something to a shell. The link
    // must therefore arrive whole and unchanged as the second argument.
    const std::string url = "https://example.com/p?q=(id);s>u#top";
    EXPECT_TRUE(openLink(o.world, url));
    ASSERT_EQ(o.spawned.size(), 1u);
    EXPECT_EQ(o.spawned[0], (std::vector<std::string>{"xdg-open", url}));
    ASSERT_EQ(o.of("link-opened").size(), 1u);
    EXPECT_EQ(o.of("link-opened")[0]["url"], url);
    EXPECT_EQ(o.of("link-opened")[0]["opened"], true);
}

TEST(LinkOpener, StoreLinksOnADesktopAndEveryLinkOfAHeadlessRunAreOnlyTraced) {
    struct Case {
        bool headless;
        std::string url;
        // Only the store link in a windowed run adds a log line. It is not an error, and the error
        // count stays 0 in all three cases.
        size_t logLines;
    };
    for (const Case& c : {Case{false, "market://details?id=com.stomptown.game", 1},
                          Case{true, "market://details?id=com.stomptown.game", 0},
                          Case{true, "https://example.com", 0}}) {
        SCOPED_TRACE(c.url + (c.headless ? " headless" : " windowed"));
        Opener o(c.headless);
        EXPECT_FALSE(openLink(o.world, c.url));
        EXPECT_TRUE(o.spawned.empty());
        ASSERT_EQ(o.of("link-opened").size(), 1u);
        EXPECT_EQ(o.of("link-opened")[0]["url"], c.url);
        EXPECT_EQ(o.of("link-opened")[0]["opened"], false);
        EXPECT_EQ(o.of("log").size(), c.logLines);
        EXPECT_EQ(o.world.log().errorCount(), 0u);
    }
}

TEST(LinkOpener, RefusedLinksAndFailedStartsLeaveOneErrorLine) {
    for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "https://a\x1b[2Jb"}) {
        Opener o(false);
        EXPECT_FALSE(openLink(o.world, url));
        EXPECT_TRUE(o.spawned.empty());
        // A refused link leaves no link-opened line at all, whereas a failed start further down is
        // traced with opened set to false.
        EXPECT_TRUE(o.of("link-opened").empty());
        ASSERT_EQ(o.of("error").size(), 1u);
        const std::string line = o.of("error")[0]["text"];
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "control characters reach the log";
    }
    // ENOENT is the error for a program that cannot be found, here the opener. One attempt is made
    // and one error is logged.
    Opener missing(false, ENOENT);
    EXPECT_FALSE(openLink(missing.world, "https://example.com"));
    EXPECT_EQ(missing.spawned.size(), 1u);
    EXPECT_EQ(missing.of("link-opened")[0]["opened"], false);
    EXPECT_EQ(missing.world.log().errorCount(), 1u);
}

TEST(LinkOpener, WithoutThePlatformNothingOpens) {
    World world;
    // A world without the platform gives false and the default store identifier, so callers need
    // no check of their own.
    EXPECT_FALSE(openLink(world, "https://example.com"));
    EXPECT_EQ(appStoreIdentifier(world), "com.stomptown.game");
}

TEST(SpawnProcess, StartsTheProgramDirectlySoShellSyntaxStaysText) {
    // The process id in the name keeps test processes running at the same time apart. A leftover
    // file is removed first, so that a marker found later can only come from this run.
    const auto marker = std::filesystem::temp_directory_path() / ("links_test_" + std::to_string(getpid()));
    std::filesystem::remove(marker);
    pid_t pid = 0;
    // The true program ignores its arguments and exits with 0. Had a shell seen either argument,
    // the touch in it would have created the marker.
    ASSERT_EQ(LinkOpener::spawnProcess({"true", "$(touch " + marker.string() + ")", "; touch " + marker.string()}, pid), 0);
    ASSERT_GT(pid, 0);
    int status = -1;
    // The child must have ended before the marker is looked for, or the check could come too
    // early. Waiting also reaps the child.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "an argument was run by a shell";

    // A whole command line is not a program name.
    EXPECT_NE(LinkOpener::spawnProcess({"true; touch " + marker.string()}, pid), 0);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(AppIdentity, KeepsAValidStoreIdentifierAndFallsBackToTheDefault) {
    struct Case {
        std::string id;
        bool valid;
    };
    // A valid identifier has at least two parts joined by dots, none of them empty. Digits and
    // underscores are accepted in Game_2, but 1com may not begin with a digit, and & and spaces
    // are refused.
    for (const Case& c : {Case{"com.stomptown.game", true}, Case{"org.example.Game_2", true}, Case{"", false},
                          Case{"stomptown", false}, Case{"com..game", false}, Case{"com.game.", false},
                          Case{"1com.game", false}, Case{"com.game&x=1", false}, Case{"com.ga me", false}}) {
        SCOPED_TRACE(c.id);
        World world;
        PlatformOptions options;
        options.storeId = c.id;
        installPlatform(world, options);
        EXPECT_EQ(appStoreIdentifier(world), c.valid ? c.id : "com.stomptown.game");
        // Falling back is reported once; even an empty identifier counts as an error here.
        EXPECT_EQ(world.log().errorCount(), c.valid ? 0u : 1u);
    }
}

}  // namespace
}  // namespace st
