// Where context menus open, on a main screen and a second screen to its right.
#include "menubar/context_menu_position.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::menubar {
namespace {

using platform::Point;
using platform::Rect;
using platform::Screen;

const Screen kMain{{0, 0, 1440, 900}, {0, 24, 1440, 876}};
const Screen kSecondary{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}};
const std::vector<Screen> kScreens{kMain, kSecondary};

TEST(ContextMenuPosition, FollowsTheDirectivesOnTheScreenUnderThePointer) {
    const struct {
        const char* row;
        Point pointer;
        const char* x;
        const char* y;
        Point expected;
    } cases[] = {
        {"no directives", {700.5, 300.25}, "", "", {700.5, 300.25}},
        {"cursor and mouse", {2000, 700}, "cursor", "mouse", {2000, 700}},
        {"mouse and cursor", {2000, 700}, "mouse", "cursor", {2000, 700}},
        {"center on main", {700, 300}, "center", "center", {576, 450}},
        {"center on secondary", {2000, 700}, "center", "center", {1440 + 768, 540}},
        {"left and top on main", {700, 300}, "left", "top", {16, 16}},
        {"left and top on secondary", {2000, 700}, "left", "top", {1456, 16}},
        {"right and bottom on main", {700, 300}, "right", "bottom", {1424, 884}},
        {"right and bottom on secondary", {2000, 700}, "right", "bottom", {3344, 1064}},
        {"numbers on main", {700, 300}, "100", "50", {100, 50}},
        {"numbers on secondary", {2000, 700}, "100", "50", {1540, 50}},
        {"leading numbers", {2000, 700}, "12.5px", " -3e1 down", {1452.5, -30}},
        {"text without a number", {2000, 700}, "middle", "x7", {1440, 0}},
        // Directives are compared exactly: anything else is read as a number.
        {"capitalised words", {2000, 700}, "Center", "TOP", {1440, 0}},
        {"padded words", {2000, 700}, " right", "bottom ", {1440, 0}},
        {"one axis each way", {700, 300}, "cursor", "bottom", {700, 884}},
        {"the other axis each way", {2000, 700}, "right", "", {3344, 700}},
        // Off every screen the frame is empty and at the origin.
        {"off screen, centred", {-50, -60}, "center", "center", {0, 0}},
        {"off screen, right and bottom", {-50, -60}, "right", "bottom", {-16, -16}},
        {"off screen, left and top", {-50, -60}, "left", "top", {16, 16}},
        {"off screen, numbers", {100, 1000}, "100", "50", {100, 50}},
        {"off screen, cursor", {100, 1000}, "cursor", "", {100, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const Point position = contextMenuPosition(kScreens, c.pointer, c.x, c.y);
        EXPECT_DOUBLE_EQ(position.x, c.expected.x);
        EXPECT_DOUBLE_EQ(position.y, c.expected.y);
    }
}

TEST(ContextMenuPosition, WithoutScreensOnlyThePointerAndOffsetsFromTheOriginRemain) {
    EXPECT_EQ(contextMenuPosition({}, {300, 200}, "", "mouse"), (Point{300, 200}));
    EXPECT_EQ(contextMenuPosition({}, {300, 200}, "center", "bottom"), (Point{0, -16}));
    EXPECT_EQ(contextMenuPosition({}, {300, 200}, "40", "right"), (Point{40, 0}));
}

TEST(ScreenOnCursor, LeftAndTopEdgesBelongToTheScreenAndTheFirstScreenWins) {
    const struct {
        const char* row;
        Point pointer;
        std::optional<Screen> expected;
    } cases[] = {
        {"main screen origin", {0, 0}, kMain},
        {"inside the main screen's bottom-right corner", {1439.5, 899.5}, kMain},
        {"secondary screen's left edge", {1440, 0}, kSecondary},
        {"below the main screen, on the taller secondary", {1440, 900}, kSecondary},
        {"below the main screen", {0, 900}, std::nullopt},
        {"right of the secondary", {3360, 10}, std::nullopt},
        {"above both", {10, -1}, std::nullopt},
        {"left of the main screen", {-0.5, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(screenOnCursor(kScreens, c.pointer), c.expected);
    }
    const Screen overlapping{{1000, 0, 800, 600}, {1000, 0, 800, 600}};
    EXPECT_EQ(screenOnCursor({kMain, overlapping}, {1200, 10}), kMain);
    EXPECT_EQ(screenOnCursor({overlapping, kMain}, {1200, 10}), overlapping);
    EXPECT_EQ(screenOnCursor({}, {0, 0}), std::nullopt);
}

TEST(CarbonFrameRect, FlipsYAgainstTheMainScreenAndKeepsTheRest) {
    const struct {
        const char* row;
        Rect rect;
        Rect mainFrame;
        Rect expected;
    } cases[] = {
        {"bar along the top", {0, 876, 1440, 24}, {0, 0, 1440, 900}, {0, 0, 1440, 24}},
        {"window", {100, 100, 200, 50}, {0, 0, 1440, 900}, {100, 750, 200, 50}},
        {"screen above the main one",
         {0, 900, 1920, 1080},
         {0, 0, 1440, 900},
         {0, -1080, 1920, 1080}},
        {"screen below the main one",
         {1440, -1080, 1920, 1080},
         {0, 0, 1440, 900},
         {1440, 900, 1920, 1080}},
        {"main frame off the origin",
         {10, 20, 30, 40},
         {5, 100, 1440, 900},
         {10, 900 - 100 - 20 - 40, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(withTopLeftOrigin(c.rect, c.mainFrame), c.expected);
    }
}

}  // namespace
}  // namespace quorvik::menubar
