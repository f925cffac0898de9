// The counter-based level panel: entries unlocked by "LevelComplted", the chosen entry's images,
// the next button's input, and numbers or counts that fall outside the scene's arrays.
#include "FlowFixture.h"

#include "engine/ui/Button.h"
#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>

namespace st::game::test {
namespace {

// A panel with `entries` entries and per-entry images as long as the scene gives them.
struct Panel {
    // A Panel holds plain pointers to objects made in the world of `fw` and frees nothing, so use
    // it only while that FlowWorld is alive.
    GameObject* root = nullptr;
    LevelManager* manager = nullptr;
    GameObject *mainPanel = nullptr, *loading = nullptr;
    Button* next = nullptr;

    // The four image and entry lengths are independent, so a test can give the scene fewer images
    // than entries. The manager's links are filled in after the component is added, so tests run
    // `fw.frames(1)` before reading any result.
    Panel(FlowWorld& fw, int entries, int locks, int replaces, int counts, int objs = 4) {
        root = &fw.world.createObject("LevelPanel");
        mainPanel = &fw.world.createObject("MainPanel");
        mainPanel->setActive(false);
        loading = &root->createChild("Loading");
        GameObject& nextObject = root->createChild("Next");
        next = &nextObject.addComponent<Button>();
        // The next button starts hidden and "Loading" starts shown, the reverse of what the first
        // test expects after one frame, so those checks prove the manager changed both.
        nextObject.setActive(false);
        manager = &root->addComponent<LevelManager>();
        manager->mainPanel = mainPanel;
        manager->loading = loading;
        manager->_next = &nextObject;
        // Names count from 1 but list positions from 0, so "Lock1" is element 0. New objects start
        // shown, and a length of 0 leaves the list empty.
        auto make = [&](std::vector<ObjectLink>& list, const char* name, int n) {
            for (int i = 0; i < n; ++i) list.push_back(&root->createChild(name + std::to_string(i + 1)));
        };
        make(manager->level, "Entry", entries);
        make(manager->lockImg, "Lock", locks);
        make(manager->replaceImage, "Replace", replaces);
        make(manager->levelCountImage, "Count", counts);
        make(manager->levelObj, "Obj", objs);
    }
    // Indices of the shown elements of a list.
    static std::vector<int> shown(const std::vector<ObjectLink>& list) {
        // Results are positions from 0, one below the number OnClickLevel takes: entry 3 shows up
        // here as 2.
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    std::vector<int> locksShown() const { return shown(manager->lockImg); }
    std::vector<int> replacesShown() const { return shown(manager->replaceImage); }
    std::vector<int> countsShown() const { return shown(manager->levelCountImage); }
};

TEST(LevelManager, AnEmptyStoreOpensTheFirstEntryOnly) {
    FlowWorld fw;
    // With the clock stopped beforehand, the check for 1.0 shows that the manager starts it again.
    fw.world.setTimeScale(0.0f);
    Panel p(fw, 4, 4, 4, 4);
    fw.frames(1);
    EXPECT_EQ(fw.world.timeScale(), 1.0f);
    EXPECT_EQ(p.manager->unlockedEntries(), 1);
    EXPECT_FALSE(p.loading->activeSelf());
    EXPECT_TRUE(p.next->gameObject().activeSelf());
    EXPECT_EQ(p.locksShown(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.replacesShown(), std::vector<int>{0});
    EXPECT_EQ(p.countsShown(), std::vector<int>{0});
    EXPECT_TRUE(p.next->accepts());

    p.manager->OnClickLevel(2);  // locked: only its count image, and no playing it
    EXPECT_TRUE(p.replacesShown().empty());
    EXPECT_EQ(p.countsShown(), std::vector<int>{1});
    EXPECT_FALSE(p.next->accepts());
    p.manager->OnClickLevel(1);
    EXPECT_EQ(p.replacesShown(), std::vector<int>{0});
    EXPECT_TRUE(p.next->accepts());
}

TEST(LevelManager, StoredCountUnlocksThatManyEntries) {
    FlowWorld fw;
    // The key has to match the manager's spelling letter for letter; corrected only here, it would
    // leave the manager with an empty store and one open entry.
    fw.store.setInt("LevelComplted", 3);
    Panel p(fw, 5, 5, 5, 5);
    fw.frames(1);
    // Three of five entries are open, so the locks at 0, 1 and 2 are hidden and those at 3 and 4
    // stay.
    EXPECT_EQ(p.locksShown(), (std::vector<int>{3, 4}));
    EXPECT_EQ(p.replacesShown(), std::vector<int>{2});  // the highest unlocked entry is chosen
    EXPECT_EQ(p.countsShown(), std::vector<int>{2});
    p.manager->OnClickLevel(2);
    EXPECT_EQ(p.replacesShown(), std::vector<int>{1});
    EXPECT_TRUE(p.next->accepts());
    p.manager->OnClickLevel(4);
    EXPECT_FALSE(p.next->accepts());
}

TEST(LevelManager, CountsAndNumbersOutsideTheArraysTouchOnlyWhatExists) {
    struct Case {
        const char* what;
        int stored;  // "LevelComplted"
        int entries, locks, replaces, counts;
        std::vector<int> locksAfterStart, replacesAfterStart;
        bool nextAfterStart;
    };
    // Counts end up between 1 and the number of entries: 9 with four entries chooses position 3,
    // while 0 and -5 both choose position 0. With short image arrays, entry 3 is chosen but has no
    // replace image at position 2, so none is shown and the next button still accepts.
    const Case cases[] = {
        {"count past every array", 9, 4, 4, 4, 4, {}, {3}, true},
        {"huge count", 2000000000, 3, 3, 3, 3, {}, {2}, true},
        {"zero count: the first entry stays open", 0, 3, 3, 3, 3, {1, 2}, {0}, true},
        {"negative count", -5, 3, 3, 3, 3, {1, 2}, {0}, true},
        {"image arrays shorter than the entries", 3, 5, 2, 1, 2, {}, {}, true},
        {"no entries at all", 2, 0, 1, 1, 1, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowWorld fw;
        fw.store.setInt("LevelComplted", c.stored);
        Panel p(fw, c.entries, c.locks, c.replaces, c.counts);
        fw.frames(1);
        EXPECT_EQ(p.locksShown(), c.locksAfterStart);
        EXPECT_EQ(p.replacesShown(), c.replacesAfterStart);
        EXPECT_EQ(p.next->accepts(), c.nextAfterStart);
        // `c.entries + 1` is the first number past the end. Without entries it is 1, which must
        // show nothing although an image exists at position 0.
        for (int val : {0, -1, c.entries + 1, 1000}) {  // numbers that name no entry
            SCOPED_TRACE(val);
            p.manager->OnClickLevel(val);
            EXPECT_TRUE(p.replacesShown().empty());
            EXPECT_TRUE(p.countsShown().empty());
            EXPECT_FALSE(p.next->accepts());
        }
    }
}

TEST(LevelManager, PanelButtons) {
    FlowWorld fw;
    fw.enter("Level3");
    // Six objects rather than the default four, so that LevelDisable leaves two to be seen.
    Panel p(fw, 3, 3, 3, 3, 6);
    fw.frames(1);
    p.manager->LevelDisable();
    EXPECT_EQ(Panel::shown(p.manager->levelObj), (std::vector<int>{4, 5}));  // exactly four hidden
    p.manager->levelObj.resize(2);
    p.manager->LevelDisable();  // fewer than four: those there are hidden
    p.manager->NextButton();
    EXPECT_TRUE(p.loading->activeSelf());
    p.manager->BackButton();
    EXPECT_TRUE(p.mainPanel->activeSelf());
    EXPECT_FALSE(p.root->activeSelf());
    // Drops the earlier entry into Level3, so that the last check sees only what loadScene does.
    fw.trace.clear();
    // The panel is already hidden by BackButton and no frame runs before the check, so the scene
    // change has to be recorded within the call itself.
    p.manager->loadScene();
    EXPECT_EQ(fw.scenesEntered(), std::vector<std::string>{"Level1"});
}

}  // namespace
}  // namespace st::game::test
