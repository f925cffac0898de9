// The rate prompt (stars, the answers and the stored "Rate"), the promotion screen and button,
// and the cookie notice that shows only on the first start.
#include "game/flow/FlowFixture.h"

#include "engine/platform/AppIdentity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/monetisation/Promotion.h"
#include "game/monetisation/RatePrompt.h"

namespace st::game::test {
namespace {

// Gathers the address of each opened link in the order of the trace, so a test can compare the
// whole list and catch an extra link as well as a missing one. Clearing the trace also empties
// this list.
std::vector<std::string> links(const FlowWorld& fw) {
    std::vector<std::string> out;
    for (const Json& e : fw.trace.of("link-opened")) out.push_back(e["url"].get<std::string>());
    return out;
}

// Builds the prompt's objects by hand, wired to a real RateGUIController. The pointers belong to
// the world, so a RatePanel must not be used after its FlowWorld is gone.
struct RatePanel {
    GameObject *panel, *ok, *later, *never;
    std::vector<GameObject*> stars;
    RateGUIController* prompt;

    explicit RatePanel(FlowWorld& fw) {
        World& w = fw.world;
        panel = &w.createObject("RatePanel");
        auto button = [&](const std::string& name) -> GameObject& {
            GameObject& b = w.createObject(name, panel);
            b.addComponent<Button>();
            // Each button starts with a sprite other than the lit one, so lit() counts only the
            // stars that the prompt has changed.
            b.addComponent<Image>().sprite = "star-dim";
            return b;
        };
        ok = &button("RateNow");
        later = &button("Later");
        never = &button("Never");
        for (int k = 1; k <= 5; ++k) stars.push_back(&button("Star" + std::to_string(k)));
        prompt = &panel->addComponent<RateGUIController>();
        prompt->okButton = ok;
        prompt->laterButton = later;
        prompt->neverButton = never;
        prompt->gui = panel;
        for (GameObject* s : stars) prompt->stars.push_back(s);
        prompt->star = "star-lit";
        // The links above are set before this frame, so the controller has them when it first
        // runs.
        fw.frames(1);
    }
    static bool accepts(const GameObject* o) { return o->getComponent<Button>()->interactable; }
    // Each comparison adds 0 or 1. The sprite name must match the one given to prompt->star, or
    // the count stays at 0.
    int lit() const {
        int n = 0;
        for (const GameObject* s : stars) n += s->getComponent<Image>()->sprite == "star-lit";
        return n;
    }
};

TEST(RatePrompt, AnswersWaitForStarsAndOnlyFourOrFiveOfferTheStore) {
    struct Case {
        int stars;
        int lit;
        bool rateNow;
        bool locked;  // the stars stop taking input and the answers start
    };
    // Row {3, 3, false, true}: three stars light up, the store button stays hidden, the stars stop
    // taking input, and Later and Never start to. Zero stars still locks the choice while lighting
    // none; six is out of range and changes nothing.
    const Case cases[] = {{3, 3, false, true}, {5, 5, true, true}, {4, 4, true, true},
                          {1, 1, false, true}, {0, 0, false, true}, {6, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        FlowWorld fw;
        RatePanel p(fw);
        EXPECT_FALSE(p.ok->activeSelf());
        EXPECT_FALSE(RatePanel::accepts(p.later));
        EXPECT_FALSE(RatePanel::accepts(p.never));
        p.prompt->RateStars(c.stars);
        EXPECT_EQ(p.lit(), c.lit);
        EXPECT_EQ(p.ok->activeSelf(), c.rateNow);
        for (GameObject* s : p.stars) EXPECT_EQ(RatePanel::accepts(s), !c.locked);
        EXPECT_EQ(RatePanel::accepts(p.later), c.locked);
        EXPECT_EQ(RatePanel::accepts(p.never), c.locked);
        // Choosing stars opens no link by itself, even with five; that takes a call to OpenStore.
        EXPECT_TRUE(links(fw).empty());
    }
}

TEST(RatePrompt, RateNowOpensTheStoreAndNeverOrRateNowEndTheOffer) {
    struct Case {
        const char* answer;
        std::vector<std::string> links;
        bool offeredAgain;
    };
    const std::string store = "market://details?id=" + std::string(AppIdentity::kDefaultStoreId);
    const Case cases[] = {{"rate now", {store}, false}, {"never", {}, false}, {"later", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        FlowWorld fw;
        {
            // Leaving this block drops only the helper's pointers. The first panel and the stored
            // answer stay in the world for the second visit below.
            RatePanel p(fw);
            p.prompt->RateStars(5);
            const std::string a = c.answer;
            if (a == "rate now") p.prompt->OpenStore();
            if (a == "never") p.prompt->NeverShow();
            if (a == "later") p.prompt->LaterShow();
            EXPECT_FALSE(p.panel->activeSelf());
            EXPECT_EQ(links(fw), c.links);
            // The default is 0, so after "later" this holds both when nothing was stored and when
            // 0 was.
            EXPECT_EQ(fw.store.getInt("Rate", 0), c.offeredAgain ? 0 : 1);
        }
        // The next visit of the prompt's scene.
        GameObject& panel = fw.world.createObject("RatePanelAgain");
        GameObject& decider = fw.world.createObject("RateUs");
        // The decider works on a bare panel without a rate controller, so whether the panel stays
        // active depends on the answer stored above.
        decider.addComponent<RateUsScript>().rate = &panel;
        fw.frames(1);
        EXPECT_EQ(panel.activeSelf(), c.offeredAgain);
    }
}

TEST(Promotion, LaterGoesOnAndPlayNowOpensTheStoreFirst) {
    FlowWorld fw;
    fw.enter("MainMenu");
    // Drops what entering the main menu traced, so the checks below see only what the promotion
    // causes.
    fw.trace.clear();
    auto& promo = fw.world.createObject("Promotion").addComponent<PromotionGameNew>();
    fw.frames(1);
    promo.PlayNow();
    // Checked before another frame runs: the link must open within the PlayNow call itself, ahead
    // of the scene change.
    EXPECT_EQ(links(fw), (std::vector<std::string>{std::string(PromotionGameNew::promotedGameLink)}));
    // Nothing may be entered at 0.45 s, and the level selection must be there at 0.55 s, so the
    // change has to fall between the two.
    fw.seconds(0.45);
    EXPECT_TRUE(fw.scenesEntered().empty());
    fw.seconds(0.1);
    EXPECT_EQ(fw.scenesEntered(), (std::vector<std::string>{"Level_selection"}));

    fw.trace.clear();
    auto& again = fw.world.createObject("Promotion").addComponent<PromotionGameNew>();
    fw.frames(1);
    again.Later();
    // Unlike PlayNow, Later gets a single frame to reach the level selection, so a delay here
    // would fail the test.
    fw.frames(1);
    EXPECT_EQ(fw.scenesEntered(), (std::vector<std::string>{"Level_selection"}));
    EXPECT_TRUE(links(fw).empty());

    auto& button = fw.world.createObject("PromoButton").addComponent<NewGamePromo>();
    button._OnPromo();  // no link set: nothing opens
    button.promoLink = "https://stomptown.example/games";
    button._OnPromo();
    EXPECT_EQ(links(fw), (std::vector<std::string>{"https://stomptown.example/games"}));
}

TEST(CookieNotice, ShowsOnTheFirstStartOnly) {
    FlowWorld fw;
    // Each call stands for one start of the game: a new notice in the same world, reading the same
    // store. The gui is the controller's own object, so hiding the notice deactivates that object.
    auto notice = [&] {
        GameObject& o = fw.world.createObject("CookieNotice");
        auto& c = o.addComponent<CookiesGUIController>();
        c.gui = &o;
        c.url = "https://stomptown.example/privacy";
        fw.frames(1);
        return &c;
    };
    CookiesGUIController* first = notice();
    EXPECT_TRUE(first->gameObject().activeSelf());
    // The mark is stored once the notice has been shown, before the player answers it.
    EXPECT_EQ(fw.store.getInt("Coockie", 0), 1);
    first->OpenBrowserAndReadMore();
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(links(fw), (std::vector<std::string>{"https://stomptown.example/privacy"}));
    CookiesGUIController* second = notice();
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(fw.store.getInt("Coockie", 0), 1);
}

}  // namespace
}  // namespace st::game::test
