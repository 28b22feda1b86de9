// Hot keys from the script's entries: what registers, what a press runs, removal, and the
// combinations the platform refuses.
#include "triggers/hot_keys.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_hot_keys.h"
#include "platform/headless/us_keyboard_layout.h"

namespace quorvik::triggers {
namespace {

using platform::KeyCombination;
namespace modifier = platform::hot_key_modifier;

ScriptValue text(const char* value) {
    return ScriptValue::ofText(value);
}

ScriptValue entry(std::vector<std::pair<const char*, ScriptValue>> fields) {
    ScriptRecord record;
    for (auto& [label, value] : fields)
        record.set(RecordKey::label(label), std::move(value));
    return ScriptValue::ofRecord(std::move(record));
}

ScriptValue modifiers(std::vector<const char*> names) {
    ScriptList list;
    for (const char* name : names)
        list.push_back(text(name));
    return ScriptValue::ofList(std::move(list));
}

class HotKeysTest : public ::testing::Test {
  protected:
    platform::headless::HeadlessHotKeys platformKeys_;
    platform::headless::UsKeyboardLayout layout_;
    KeyNames names_{layout_};
    std::vector<std::string> ran_;
    std::vector<std::string> logged_;
    HotKeys hotKeys_{platformKeys_, names_,
                     [this](std::string_view handler, ScriptList) { ran_.emplace_back(handler); },
                     [this](std::string_view line) { logged_.emplace_back(line); }};
};

TEST_F(HotKeysTest, EntriesRegisterTheirCombinations) {
    struct Case {
        const char* what;
        ScriptValue entry;
        std::vector<KeyCombination> registered;
    };
    const Case cases[] = {
        {"a key name and two modifiers",
         entry({{"name", text("Open")},
                {"keychar", text("o")},
                {"modifierkeylist", modifiers({"Command", "Shift"})}}),
         {{31, modifier::kCommand | modifier::kShift}}},
        {"a named key in any case, labels in any case",
         entry({{"NAME", text("Five")},
                {"KeyChar", text("F5")},
                {"modifierkeylist", modifiers({"control"})}}),
         {{96, modifier::kControl}}},
        {"a key code",
         entry({{"name", text("Ret")},
                {"keycode", ScriptValue::ofInteger(36)},
                {"modifierkeylist", modifiers({"control", "bogus"})}}),
         {{36, modifier::kControl}}},
        {"no modifier",
         entry({{"name", text("Bare")}, {"keycode", ScriptValue::ofInteger(36)}}),
         {}},
        {"a key name no table knows",
         entry({{"name", text("Big")},
                {"keychar", text("O")},
                {"modifierkeylist", modifiers({"command"})}}),
         {}},
        {"a negative key code",
         entry({{"name", text("Neg")},
                {"keycode", ScriptValue::ofInteger(-5)},
                {"modifierkeylist", modifiers({"command"})}}),
         {}},
    };
    for (const Case& testCase : cases) {
        hotKeys_.registerHotKeys({testCase.entry});
        const std::string name = *testCase.entry.record()->begin()->value.text();
        EXPECT_EQ(hotKeys_.combinationsOf(name), testCase.registered) << testCase.what;
    }
    // An entry without a name and values that are no records register nothing.
    const size_t before = platformKeys_.registrationCount();
    hotKeys_.registerHotKeys({entry({{"keycode", ScriptValue::ofInteger(36)},
                                     {"modifierkeylist", modifiers({"command"})}}),
                              text("Open"), ScriptValue::ofInteger(3)});
    EXPECT_EQ(platformKeys_.registrationCount(), before);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(HotKeysTest, APressRunsTheHandlerNamedAfterTheHotKey) {
    hotKeys_.registerHotKeys({entry({{"name", text("Go")},
                                     {"keychar", text("k")},
                                     {"modifierkeylist", modifiers({"control", "option"})}})});
    EXPECT_TRUE(platformKeys_.press(KeyCombination{40, modifier::kControl | modifier::kOption}));
    EXPECT_FALSE(platformKeys_.press(KeyCombination{40, modifier::kControl}));
    EXPECT_EQ(ran_, std::vector<std::string>{"doHotKeyGo"});
}

TEST_F(HotKeysTest, RemovingTakesTheFirstRegistrationOfANameAtATime) {
    const auto go = [](const char* key) {
        return entry({{"name", text("Go")},
                      {"keychar", text(key)},
                      {"modifierkeylist", modifiers({"command"})}});
    };
    // A second entry of a name adds a second combination.
    hotKeys_.registerHotKeys({go("a"), go("b")});
    EXPECT_EQ(hotKeys_.combinationsOf("Go").size(), 2u);
    hotKeys_.removeHotKeys({text("Go"), text("Nothing"), ScriptValue::ofInteger(1)});
    const std::vector<KeyCombination> left{{11, modifier::kCommand}};
    EXPECT_EQ(hotKeys_.combinationsOf("Go"), left);
    EXPECT_FALSE(platformKeys_.press(KeyCombination{0, modifier::kCommand}));
    // "enable" 0 removes too.
    hotKeys_.registerHotKeys(
        {entry({{"name", text("Go")}, {"enable", ScriptValue::ofInteger(0)}})});
    EXPECT_TRUE(hotKeys_.combinationsOf("Go").empty());
    EXPECT_EQ(platformKeys_.registrationCount(), 0u);
}

TEST_F(HotKeysTest, ACombinationHeldElsewhereIsLoggedAndTheOthersStillWork) {
    platformKeys_.holdElsewhere({40, modifier::kControl | modifier::kOption});
    hotKeys_.registerHotKeys({entry({{"name", text("Taken")},
                                     {"keychar", text("k")},
                                     {"modifierkeylist", modifiers({"option", "control"})}}),
                              entry({{"name", text("Free")},
                                     {"keychar", text("j")},
                                     {"modifierkeylist", modifiers({"option", "control"})}})});
    EXPECT_EQ(logged_, std::vector<std::string>{
                           "hot key Taken (control-option-k) is not registered: another program "
                           "holds the combination"});
    EXPECT_TRUE(hotKeys_.combinationsOf("Taken").empty());
    EXPECT_TRUE(platformKeys_.press(KeyCombination{38, modifier::kControl | modifier::kOption}));
    EXPECT_EQ(ran_, std::vector<std::string>{"doHotKeyFree"});
}

TEST_F(HotKeysTest, FiringByNameRunsEveryDeclaredHotKeyEvenARefusedOne) {
    platformKeys_.holdElsewhere({40, modifier::kControl | modifier::kOption});
    hotKeys_.registerHotKeys({entry({{"name", text("Taken")},
                                     {"keychar", text("k")},
                                     {"modifierkeylist", modifiers({"option", "control"})}}),
                              entry({{"name", text("Free")},
                                     {"keychar", text("j")},
                                     {"modifierkeylist", modifiers({"control"})}}),
                              entry({{"name", text("NoKey")}, {"keychar", text("?!")}})});
    EXPECT_TRUE(hotKeys_.fire("Taken"));
    EXPECT_TRUE(hotKeys_.fire("Free"));
    EXPECT_FALSE(hotKeys_.fire("NoKey"));  // never declared: no usable key
    EXPECT_FALSE(hotKeys_.fire("free"));   // names are compared exactly
    hotKeys_.removeHotKeys({text("Taken")});
    EXPECT_FALSE(hotKeys_.fire("Taken"));
    EXPECT_EQ(ran_, (std::vector<std::string>{"doHotKeyTaken", "doHotKeyFree"}));
}

TEST_F(HotKeysTest, ThousandsOfHotKeysComeAndGo) {
    ScriptList entries, names;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "K" + std::to_string(i);
        entries.push_back(entry({{"name", ScriptValue::ofText(name)},
                                 {"keycode", ScriptValue::ofInteger(i % 128)},
                                 {"modifierkeylist", modifiers({"command"})}}));
        names.push_back(ScriptValue::ofText(name));
    }
    hotKeys_.registerHotKeys(entries);
    EXPECT_EQ(platformKeys_.registrationCount(), 5000u);
    hotKeys_.removeHotKeys(names);
    EXPECT_EQ(platformKeys_.registrationCount(), 0u);
}

}  // namespace
}  // namespace quorvik::triggers
