#include "platform/headless/headless_status_bar.h"

#include <gtest/gtest.h>

namespace quorvik::platform::headless {
namespace {

// A status bar whose lines and events a test reads back.
class HeadlessStatusBarTest : public ::testing::Test {
  protected:
    HeadlessStatusBarTest() {
        bar.setListener([this](std::string_view line) { lines.emplace_back(line); });
        bar.setEvents({
            .click = [this] { events.push_back("click"); },
            .doubleClick = [this] { events.push_back("double-click"); },
            .rightMouseDown = [this] { events.push_back("right-click"); },
            .menuItemChosen =
                [this](MenuItem& item) {
                    events.push_back("chosen " + item.title + " " + std::to_string(item.tag));
                },
            .menuDidClose = [this](const MenuPointer&) { events.push_back("closed"); },
        });
    }
    static MenuPointer menu() {
        auto child = std::make_shared<Menu>();
        child->entries = {MenuItem{.title = "Child", .tag = 7}};
        auto root = std::make_shared<Menu>();
        root->entries = {MenuItem{.title = "Open", .state = MenuItemState::On},
                         MenuItem{.title = "Gone", .enabled = false}, MenuSeparator{},
                         MenuItem{.title = "More", .submenu = child}};
        return root;
    }

    HeadlessStatusBar bar;
    std::vector<std::string> lines, events;
};

TEST_F(HeadlessStatusBarTest, ClicksReachTheProgramOnlyWhileTheItemHasNoMenu) {
    EXPECT_FALSE(bar.click());  // no item yet
    auto item = bar.createStatusItem(kVariableStatusItemLength);
    EXPECT_TRUE(bar.click());
    EXPECT_TRUE(bar.doubleClick());
    item->setMenu(menu());
    EXPECT_TRUE(bar.click());        // opens the menu instead
    EXPECT_TRUE(bar.doubleClick());  // nothing
    EXPECT_TRUE(bar.rightClick());   // always the program's
    EXPECT_EQ(events, (std::vector<std::string>{"click", "double-click", "right-click"}));
    EXPECT_EQ(bar.shownMenu(), item->menu());
}

TEST_F(HeadlessStatusBarTest, ChoosingFindsEnabledItemsInSubmenusThenTheMenuCloses) {
    auto item = bar.createStatusItem(kSquareStatusItemLength);
    item->setMenu(menu());
    EXPECT_FALSE(bar.choose("Open"));  // nothing shown yet
    bar.click();
    EXPECT_FALSE(bar.choose("Gone"));  // disabled
    EXPECT_TRUE(bar.chooseTag(7));
    EXPECT_EQ(bar.shownMenu(), nullptr);
    bar.click();
    EXPECT_TRUE(bar.closeMenu());
    EXPECT_FALSE(bar.closeMenu());
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "chosen Child 7", "closed"}));
}

TEST_F(HeadlessStatusBarTest, EveryChangeIsReportedAsALine) {
    auto item = bar.createStatusItem(24);
    item->setTitle("Hi");
    item->setImage(std::make_shared<Image>(32, 20, std::vector<uint8_t>(32 * 20 * 4), "/a.png"));
    item->setMenu(menu());
    bar.popUpContextMenu(menu(), {576, 450.5});
    item.reset();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "status created 24",
                         "status title Hi",
                         "status image /a.png 32x20",
                         "status menu",
                         "menu Open [on]",
                         "menu Gone [disabled]",
                         "menu ---",
                         "menu More",
                         "menu   Child [tag 7]",
                         "context-menu 576 450.5",
                         "menu Open [on]",
                         "menu Gone [disabled]",
                         "menu ---",
                         "menu More",
                         "menu   Child [tag 7]",
                         "status removed",
                     }));
    EXPECT_EQ(bar.statusItem(), nullptr);
}

}  // namespace
}  // namespace quorvik::platform::headless
