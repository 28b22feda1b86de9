// Synthetic keys, moves and clicks from the script's records, as the headless backend
// reports them: what goes down and up in which order, where the pointer goes, and what bad
// input does (nothing).
#include "output/synthetic_input_commands.h"

#include <gtest/gtest.h>

#include "../support/script_values.h"
#include "commands/modifier_key_list.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/us_keyboard_layout.h"
#include "platform/virtual_key_codes.h"

namespace quorvik::output {
namespace {

using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::list;
using quorvik::testing::real;
using quorvik::testing::record;
using quorvik::testing::text;
using quorvik::testing::texts;
using Lines = std::vector<std::string>;

class SyntheticInputCommands : public ::testing::Test {
  protected:
    SyntheticInputCommands() {
        input_.setReport([this](std::string_view line) { lines_.emplace_back(line); });
        workspace_.setRunningApplications(
            {{.localizedName = "Editor",
              .bundleIdentifier = "org.example.Editor",
              .processIdentifier = 42},
             {.localizedName = "Terminal", .processIdentifier = 7, .active = true}});
        core::CommandOperations operations;
        addSyntheticInputCommands(operations, context_);
        core::registerCommandEvents(manager_, operations);
    }

    // Sends the command event with the direct parameter and answers the lines it made.
    Lines send(const char* eventID, const ScriptValue& input) {
        lines_.clear();
        AppleEvent event("Post"_4cc, FourCharCode::fromChars(eventID));
        event.setDirectParameter(*sendValue(input));
        const AppleEvent reply = manager_.deliver(event);
        EXPECT_EQ(reply.directParameter(), nullptr) << "these commands answer nothing";
        return lines_;
    }

    platform::headless::HeadlessInputState state_;
    platform::headless::HeadlessSyntheticInput input_{state_};
    platform::headless::HeadlessWorkspace workspace_;
    platform::headless::UsKeyboardLayout layout_;
    triggers::KeyNames keyNames_{layout_};
    std::vector<double> pauses_;
    SyntheticInputContext context_{
        input_, workspace_, keyNames_,
        [this](std::chrono::duration<double> pause) { pauses_.push_back(pause.count()); }};
    core::CommandEventManager manager_;
    Lines lines_;
};

TEST_F(SyntheticInputCommands, KeysGoDownAndUpInsideTheirModifiers) {
    struct Case {
        const char* what;
        ScriptValue input;
        Lines posted;
    };
    const Case cases[] = {
        {"a key name with command",
         record({{"keychar", text("a")}, {"modifierkeylist", texts({"command"})}}),
         {"key 55 down", "key 0 down", "key 0 up", "key 55 up"}},
        {"every modifier, in a fixed order whatever the list's",
         record({{"KeyCode", integer(13)},
                 {"modifierkeylist", texts({"option", "control", "shift", "command"})}}),
         {"key 55 down", "key 56 down", "key 59 down", "key 58 down", "key 13 down", "key 13 up",
          "key 55 up", "key 56 up", "key 59 up", "key 58 up"}},
        {"modifier names are compared exactly",
         record({{"keychar", text("q")}, {"modifierkeylist", texts({"Command", "SHIFT"})}}),
         {"key 12 down", "key 12 up"}},
        {"a named key; keychar wins over keycode",
         record({{"keychar", text("F5")}, {"keycode", integer(0)}}),
         {"key 96 down", "key 96 up"}},
        {"an unknown key name presses the modifiers only",
         record({{"keychar", text("nonsense")}, {"modifierkeylist", texts({"shift"})}}),
         {"key 56 down", "key 56 up"}},
        {"key codes outside 16 bits are no key",
         record({{"keycode", integer(-1)}, {"modifierkeylist", texts({"control"})}}),
         {"key 59 down", "key 59 up"}},
        {"a code past the keyboard still goes to the platform, which skips it",
         record({{"keycode", integer(200)}}),
         {"key 200 down", "key 200 up"}},
        {"no key and no modifier", record({}), {}},
        {"a modifier list of the wrong kind is no modifier",
         record({{"keychar", text("a")}, {"modifierkeylist", text("command")}}),
         {"key 0 down", "key 0 up"}},
        {"not a record", text("a"), {}},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(send("KeyE", testCase.input), testCase.posted) << testCase.what;
    EXPECT_EQ(commands::getModsArray(state_.modifierState()), ScriptList())
        << "every modifier is up again";
}

TEST_F(SyntheticInputCommands, KeysForAnApplicationActivateItFirstOrGoNowhere) {
    EXPECT_EQ(send("KeyE", record({{"app", text("Nowhere")}, {"keychar", text("a")}})), Lines());
    EXPECT_TRUE(workspace_.runningApplications()[1].active);

    EXPECT_EQ(send("KeyE", record({{"app", text("org.example.Editor")}, {"keychar", text("a")}})),
              (Lines{"key 0 down", "key 0 up"}));
    EXPECT_TRUE(workspace_.runningApplications()[0].active);
    EXPECT_FALSE(workspace_.runningApplications()[1].active);

    // An "app" that is not a text sends to whatever is in front.
    EXPECT_EQ(send("KeyE", record({{"app", integer(3)}, {"keychar", text("b")}})),
              (Lines{"key 11 down", "key 11 up"}));
}

TEST_F(SyntheticInputCommands, APointerMoveTakesExactlyTwoNumbers) {
    struct Case {
        ScriptValue input;
        Lines posted;
    };
    const Case cases[] = {
        {list({real(1.5), text("2")}), {"move 1.5 2"}},
        // A text reads as the number it starts with, as everywhere a number is expected.
        {list({text("left"), integer(2)}), {"move 0 2"}},
        {list({integer(123), integer(234)}), {"move 123 234"}},
        {list({integer(1)}), {}},
        {list({integer(1), integer(2), integer(3)}), {}},
        {list({list({}), integer(2)}), {}},
        {list({real(std::numeric_limits<double>::infinity()), integer(2)}), {}},
        {text("123, 234"), {}},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(send("Move", testCase.input), testCase.posted) << sourceText(testCase.input);
    EXPECT_EQ(state_.pointerLocation(), (platform::Point{123, 234}));
}

TEST_F(SyntheticInputCommands, AClickIsAPressHeldForItsTimeThenARelease) {
    struct Case {
        const char* what;
        ScriptValue input;
        Lines posted;
        double pause;
    };
    const Case cases[] = {
        {"no keys: the left button once at 0, 0 for a tenth of a second",
         record({}),
         {"click left press at 0 0 count 1", "click left release at 0 0"},
         0.1},
        {"a right click with control",
         record({{"button", text("right")},
                 {"clickcount", integer(1)},
                 {"modifierkeys", text("control")},
                 {"X", integer(10)},
                 {"y", real(20.5)}}),
         {"click right press at 10 20.5 count 1 control", "click right release at 10 20.5"},
         0.1},
        {"a double click with modifiers anywhere in one text",
         record({{"button", text("middle")},
                 {"clickcount", integer(2)},
                 {"modifierkeys", text("Shift+COMMAND")},
                 {"presssec", real(0)}}),
         {"click middle press at 0 0 count 2 command shift", "click middle release at 0 0"},
         0},
        {"a button name is compared exactly; a press time is at most ten seconds",
         record({{"button", text("Right")}, {"presssec", integer(1000000000)}}),
         {"click left press at 0 0 count 1", "click left release at 0 0"},
         10},
        {"a negative press time is none",
         record({{"presssec", integer(-3)}}),
         {"click left press at 0 0 count 1", "click left release at 0 0"},
         0},
    };
    for (const Case& testCase : cases) {
        pauses_.clear();
        EXPECT_EQ(send("Clck", testCase.input), testCase.posted) << testCase.what;
        EXPECT_EQ(pauses_, std::vector<double>{testCase.pause}) << testCase.what;
    }
    pauses_.clear();
    EXPECT_EQ(send("Clck", list({integer(1), integer(2)})), Lines()) << "not a record";
    EXPECT_TRUE(pauses_.empty());
}

TEST_F(SyntheticInputCommands, TheInputStateFollowsWhatWasPosted) {
    input_.postKey(platform::virtual_key::kShift, true);
    input_.postButton({.button = platform::MouseButton::Left, .down = true, .at = {5, 6}});
    EXPECT_EQ(commands::getModsArray(state_.modifierState()),
              (ScriptList{text("shift"), text("mouseButtonLeft")}));
    EXPECT_EQ(state_.pointerLocation(), (platform::Point{5, 6}));
}

}  // namespace
}  // namespace quorvik::output
