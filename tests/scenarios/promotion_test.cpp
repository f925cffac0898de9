// The menus' notices through the program on the shipped content: the cookie notice shows on the
// first start only (a second process finds "Coockie" stored and hides it on its first frame),
// and the rate prompt sends five stars and RATE NOW to the store page and never shows again,
// while three stars leave no way to the store.
#include "helpers/Stomptown.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

int frameOf(const Json& e) { return e["frame"].get<int>(); }

bool clicked(const RunResult& r, const std::string& control) {
    for (const Json& e : r.events("ui", "object", control))
        if (e["event"] == "click" && !e.contains("ignored")) return true;
    return false;
}

TEST(Notices, TheCookieNoticeShowsOnTheFirstStartOnly) {
    TempDir scratch;
    const std::string data = (scratch.path / "data").string();
    const std::vector<std::string> run = {"--scene", "MainMenu", "--frames", "5", "--data-dir", data};
    const RunResult first = runStomptown(run, scratch);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(first.events("deactivate", "object", "Canvas/CookieNotice").empty());
    const auto stored = first.events("store", "key", "Coockie");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["value"], "1");

    const RunResult second = runStomptown(run, scratch);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto hidden = second.events("deactivate", "object", "Canvas/CookieNotice");
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_LE(frameOf(hidden[0]), 1) << "not on the menu's first frame";
}

TEST(Notices, FiveStarsAndRateNowOpenTheStoreForGoodThreeStarsDoNot) {
    TempDir scratch;
    const std::string data = (scratch.path / "data").string();
    const std::string prompt = "Canvas/RatePanel/Box/";
    auto rate = [&](const std::string& stars, const std::string& answer) {
        const auto input = scratch.file("rate.txt", "0.5 click " + prompt + stars + "\n1.0 click " + prompt + answer + "\n");
        return runStomptown({"--scene", "Level_selection", "--frames", "90", "--data-dir", data, "--input", input.string()},
                            scratch);
    };
    // Three stars: no RATE NOW to tap, LATER closes the prompt for this visit.
    const RunResult three = rate("Star3", "RateNow");
    ASSERT_EQ(three.exitCode, 0) << three.err;
    EXPECT_TRUE(clicked(three, prompt + "Star3"));
    EXPECT_FALSE(clicked(three, prompt + "RateNow"));
    EXPECT_TRUE(three.events("link-opened").empty());
    EXPECT_TRUE(three.events("store", "key", "Rate").empty());

    const RunResult five = rate("Star5", "RateNow");
    ASSERT_EQ(five.exitCode, 0) << five.err;
    EXPECT_TRUE(clicked(five, prompt + "RateNow"));
    const auto links = five.events("link-opened");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]["url"], "market://details?id=com.stomptown.game");
    const auto stored = five.events("store", "key", "Rate");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["value"], "1");

    // The next visit: no prompt to rate in.
    const RunResult after = rate("Star5", "RateNow");
    EXPECT_FALSE(clicked(after, prompt + "Star5"));
    EXPECT_TRUE(after.events("link-opened").empty());
}

}  // namespace
}  // namespace st::test
