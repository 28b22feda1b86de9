#include "core/switchboard/event_switchboard.h"

#include <gtest/gtest.h>

namespace quorvik::core {
namespace {

using namespace event_name;

TEST(EventSwitchboard, AtStartEveryEventRunsAndIsCounted) {
    EventSwitchboard switchboard;
    EXPECT_TRUE(switchboard.isDoEvent(kInit));
    EXPECT_TRUE(switchboard.isDoEvent(kRun));
    EXPECT_TRUE(switchboard.isDoEvent(kRun));
    const std::vector<std::pair<std::string, int64_t>> counted{{"init", 1}, {"run", 2}};
    EXPECT_EQ(switchboard.currentEventNameDic(), counted);
}

TEST(EventSwitchboard, AMissingHandlerUnderAllIsTriedOnceThenSwitchedOff) {
    EventSwitchboard switchboard;
    ASSERT_TRUE(switchboard.isDoEvent(kReopen));
    EXPECT_EQ(switchboard.takeFailedRun("doreopen", true), "reopen");
    EXPECT_TRUE(switchboard.isEventDisabled(kReopen));
    EXPECT_FALSE(switchboard.isDoEvent(kReopen));
    EXPECT_TRUE(switchboard.currentEventNameDic().empty());

    // A failure of another kind only counts the event down.
    ASSERT_TRUE(switchboard.isDoEvent(kQuit));
    EXPECT_EQ(switchboard.takeFailedRun("doquit", false), "quit");
    EXPECT_FALSE(switchboard.isEventDisabled(kQuit));
    EXPECT_TRUE(switchboard.isDoEvent(kQuit));
}

TEST(EventSwitchboard, AFailedRunIsTakenForTheFirstCountedNameItContains) {
    const struct {
        const char* name;
        std::vector<std::string_view> sent;  // in this order, each once
        const char* failedHandler;
        std::optional<std::string> taken;
    } cases[] = {
        // A menu item's handler that merely contains "run", in any case, counts as "run".
        {"contained in any case", {kRun}, "doRunBackup", "run"},
        {"click counted first",
         {kClickMenuBarItem, kDoubleClickMenuBarItem},
         "dodoubleclickmenubaritem",
         "clickmenubaritem"},
        {"double click counted first",
         {kDoubleClickMenuBarItem, kClickMenuBarItem},
         "dodoubleclickmenubaritem",
         "doubleclickmenubaritem"},
        {"no counted name", {kInit}, "doselectmenuitem", std::nullopt},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        EventSwitchboard switchboard;
        for (std::string_view name : example.sent)
            ASSERT_TRUE(switchboard.isDoEvent(name));
        EXPECT_EQ(switchboard.takeFailedRun(example.failedHandler, true), example.taken);
        if (example.taken) {
            EXPECT_TRUE(switchboard.isEventDisabled(*example.taken));
        }
    }
}

TEST(EventSwitchboard, AnEventListEnablesOnlyItsNames) {
    const struct {
        const char* name;
        std::vector<std::string> list;
        std::vector<std::string_view> enabled, notEnabled;
        bool counts;
    } cases[] = {
        {"one name", {"clickmenubaritem"}, {kClickMenuBarItem}, {kQuit, kRun}, false},
        {"mixed case", {"ClickMenuBarItem"}, {kClickMenuBarItem}, {kQuit}, false},
        {"all beside a name", {"*", "quit"}, {kQuit, kRun, kReopen}, {}, true},
        {"an empty list changes nothing", {}, {kQuit, kRun}, {}, true},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        EventSwitchboard switchboard;
        switchboard.setEventList(example.list);
        for (std::string_view name : example.enabled)
            EXPECT_TRUE(switchboard.isDoEvent(name)) << name;
        for (std::string_view name : example.notEnabled)
            EXPECT_FALSE(switchboard.isDoEvent(name)) << name;
        EXPECT_EQ(!switchboard.currentEventNameDic().empty(), example.counts);
    }
}

TEST(EventSwitchboard, ASwitchedOffEventStaysOffWhenAListNamesIt) {
    EventSwitchboard switchboard;
    ASSERT_TRUE(switchboard.isDoEvent(kClickMenuBarItem));
    ASSERT_TRUE(switchboard.takeFailedRun("doclickmenubaritem", true));
    switchboard.setEventList({"clickmenubaritem"});
    EXPECT_FALSE(switchboard.isDoEvent(kClickMenuBarItem));
}

TEST(EventSwitchboard, UnderAnExplicitListAMissingHandlerIsNotSwitchedOff) {
    EventSwitchboard switchboard;
    switchboard.setEventList({"quit"});
    ASSERT_TRUE(switchboard.isDoEvent(kQuit));
    EXPECT_EQ(switchboard.takeFailedRun("doquit", true), std::nullopt);
    EXPECT_TRUE(switchboard.isDoEvent(kQuit));
}

}  // namespace
}  // namespace quorvik::core
