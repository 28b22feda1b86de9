// Handler runs through the delegate: argument records, name cleaning, reloading, error
// logging and the switching-off of events whose handler the script lacks.
#include "delegate_fixture.h"

namespace quorvik::program {
namespace {

constexpr std::string_view kMissingLine =
    "AppleScript Error No.-1708 : AppName 'Tester' : Hanlder '%s' : The AppleEvent was not "
    "handled by any handler.";

std::string missingHandlerLine(std::string_view handler) {
    std::string line(kMissingLine);
    line.replace(line.find("%s"), 2, handler);
    return line;
}

TEST_F(DelegateTest, AHandlerGetsItsArgumentsAndTheTwoApplicationRecords) {
    auto& delegate = start(R"(
on do_my_task_2(x, activeApp, currentApp)
    return {result:{x, cursorX of activeApp, mouseY of activeApp, scriptPath of currentApp}}
end do_my_task_2)");
    platform_.headlessInput().setPointerLocation({12.7, 30.2});
    delegate.doAppleScriptWithFunction("do My-Task 2", {ScriptValue::ofText("a")});
    EXPECT_EQ(handlerResult(), "{\"a\", 12, 30, \"" + scriptPath() + "\"}");
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(DelegateTest, TheActiveApplicationRecordHasOnlyPointerScreensAndKeysWhenNoneIsActive) {
    auto& delegate = start(R"(
on doapps(activeApp, currentApp)
    return {result:activeApp}
end doapps)");
    delegate.doAppleScriptWithFunction("doApps", {});
    const ScriptRecord* withoutApp = delegate.handlerResult()->record();
    ASSERT_NE(withoutApp, nullptr);
    std::vector<std::string> keys;
    for (const auto& entry : *withoutApp)
        keys.push_back(*entry.key.labelText());
    // The stored result went through the result record's lower-casing of keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"cursorx", "cursory", "mousex", "mousey",
                                              "screenlist", "modifierkeylist"}));

    platform_.headlessWorkspace().setRunningApplications(
        {{.localizedName = "Editor", .processIdentifier = 42, .active = true}});
    delegate.doAppleScriptWithFunction("doApps", {});
    const ScriptValue* name = delegate.handlerResult()->record()->find("localizedname");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(sourceText(*name), "\"Editor\"");
}

// The records come with user fields; `name` reads |name| wherever the record has no keyword
// field name.
TEST_F(DelegateTest, AHandlerReadsTheApplicationRecordsByTermsAsByBars) {
    auto& delegate = start(R"(
on donames(activeApp, currentApp)
    set {name:patterned} to activeApp
    set checks to {activeApp contains {name:"editor"}, activeApp contains {name:"other"}}
    set name of activeApp to "renamed"
    return {result:{name of activeApp, |name| of activeApp, patterned, checks}}
end donames)");
    platform_.headlessWorkspace().setRunningApplications({{.localizedName = "Editor",
                                                           .processIdentifier = 42,
                                                           .bundlePath = "/apps/editor.desktop",
                                                           .active = true}});
    delegate.doAppleScriptWithFunction("doNames", {});
    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_EQ(handlerResult(), R"({"renamed", "renamed", "editor", {true, false}})");
}

TEST_F(DelegateTest, AChangedScriptFileIsLoadedAnewAndTheOldStateIsLost) {
    auto& delegate = start(R"(
property counter : 0
on docount(a, b)
    set counter to counter + 1
    return {result:counter}
end docount)");
    delegate.doAppleScriptWithFunction("doCount", {});
    delegate.doAppleScriptWithFunction("doCount", {});
    EXPECT_EQ(handlerResult(), "2");
    writeScript(R"(
property counter : 100
on docount(a, b)
    set counter to counter + 1
    return {result:counter}
end docount)");
    delegate.doAppleScriptWithFunction("doCount", {});
    EXPECT_EQ(handlerResult(), "101");
}

TEST_F(DelegateTest, FailuresAreLoggedWithTheCleanedNameUntilLoggingIsSwitchedOff) {
    auto& delegate = start(R"(
on dofail(a, b)
    error "it broke" number 42
end dofail
on dosilence(a, b)
    return {logapplescripterror:0}
end dosilence)");
    delegate.doAppleScriptWithFunction("do Menu-Item", {});
    delegate.doAppleScriptWithFunction("doFail", {});
    EXPECT_EQ(log_, (std::vector<std::string>{
                        missingHandlerLine("do_Menu_Item"),
                        "AppleScript Error No.42 : AppName 'Tester' : Hanlder 'doFail' : it broke",
                    }));
    delegate.doAppleScriptWithFunction("doSilence", {});
    log_.clear();
    delegate.doAppleScriptWithFunction("doFail", {});
    EXPECT_TRUE(log_.empty());
}

TEST_F(DelegateTest, ACompileErrorIsReportedLikeARunError) {
    auto& delegate = start("on doit(\n");
    delegate.doAppleScriptWithFunction("doIt", {});
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_TRUE(
        log_[0].starts_with("AppleScript Error No.-2741 : AppName 'Tester' : Hanlder 'doIt'"))
        << log_[0];
}

TEST_F(DelegateTest, WithoutAScriptFileNothingRunsAndNothingIsLogged) {
    auto& delegate = start("");
    std::filesystem::remove(scriptPath());
    delegate.doAppleScriptWithFunction("doAnything", {});
    EXPECT_TRUE(delegate.doAppleScriptWithEvent("run"));
    EXPECT_TRUE(log_.empty());
}

TEST_F(DelegateTest, UnderAllEventsAMissingEventHandlerIsTriedOnceThenSwitchedOff) {
    auto& delegate = start(R"(
on dorun(a, b)
    return {result:"ran"}
end dorun)");
    EXPECT_TRUE(delegate.doAppleScriptWithEvent("run"));
    EXPECT_EQ(handlerResult(), "\"ran\"");
    EXPECT_TRUE(delegate.doAppleScriptWithEvent("reopen"));
    EXPECT_FALSE(delegate.doAppleScriptWithEvent("reopen"));
    EXPECT_TRUE(delegate.switchboard().isEventDisabled("reopen"));
    // "run" stays counted after its successful run, so a missing handler whose name holds
    // "run" is taken for that event: not logged, and "run" is switched off.
    delegate.doAppleScriptWithFunction("doRunBackup", {});
    EXPECT_TRUE(delegate.switchboard().isEventDisabled("run"));
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(DelegateTest, WithAnExplicitEventListAMissingHandlerIsLoggedEveryTime) {
    auto& delegate = start(R"(
on dosetup(a, b)
    return {eventlist:{"ClickMenuBarItem"}}
end dosetup)");
    delegate.doAppleScriptWithFunction("doSetup", {});
    EXPECT_FALSE(delegate.doAppleScriptWithEvent("quit"));
    EXPECT_TRUE(delegate.doAppleScriptWithEvent("clickmenubaritem"));
    EXPECT_TRUE(delegate.doAppleScriptWithEvent("clickmenubaritem"));
    EXPECT_EQ(log_, std::vector<std::string>(2, missingHandlerLine("doclickmenubaritem")));
}

TEST_F(DelegateTest, TheFirstCountedEventNameInTheHandlerNameIsTheOneSwitchedOff) {
    auto& delegate = start("");
    // Both names are counted; "clickmenubaritem" was counted first and also occurs in the
    // double-click handler's name.
    ASSERT_TRUE(delegate.isDoEvent("clickmenubaritem"));
    ASSERT_TRUE(delegate.doAppleScriptWithEvent("doubleclickmenubaritem"));
    EXPECT_TRUE(delegate.switchboard().isEventDisabled("clickmenubaritem"));
    EXPECT_FALSE(delegate.switchboard().isEventDisabled("doubleclickmenubaritem"));
}

TEST_F(DelegateTest, ArraysCarryANameAndArgumentsAndAnythingElseRunsNothing) {
    auto& delegate = start(R"(
on dotwice(x, a, b)
    return {result:x * 2}
end dotwice)");
    delegate.doAppleScriptWithArray(
        {ScriptValue::ofText("doTwice"), ScriptValue::ofList({ScriptValue::ofInteger(21)})});
    EXPECT_EQ(handlerResult(), "42");
    delegate.doAppleScriptWithArray({ScriptValue::ofText("doTwice")});
    delegate.doAppleScriptWithArray({ScriptValue::ofInteger(1), ScriptValue::ofList({})});
    EXPECT_EQ(handlerResult(), "42");
    EXPECT_TRUE(log_.empty());
}

TEST_F(DelegateTest, AScriptFileRunsOnceAndKeepsItsChangedProperties) {
    auto& delegate = start("");
    writeScript(R"(
property runs : 0
on doinit()
    set runs to runs + 1
    return runs
end doinit)",
                "other.scpt");
    for (const char* expected : {"1", "2"}) {
        const auto result =
            delegate.doAppleScriptWithScriptFile(scriptPath("other.scpt"), "doInit", std::nullopt);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(sourceText(*readAsValue(*result)), expected);
    }
    EXPECT_FALSE(
        delegate.doAppleScriptWithScriptFile(scriptPath("absent.scpt"), "doinit", std::nullopt));
    EXPECT_FALSE(std::filesystem::exists(scriptPath("absent.scpt")));
}

TEST_F(DelegateTest, SavingStoresTheLoadedScriptWithItsState) {
    auto& delegate = start(R"(
property counter : 0
on docount(a, b)
    set counter to counter + 1
    return counter
end docount)");
    EXPECT_FALSE(delegate.saveToFile(scriptPath("copy.scpt")));  // nothing loaded yet
    delegate.doAppleScriptWithFunction("doCount", {});
    delegate.doAppleScriptWithFunction("doCount", {});
    ASSERT_TRUE(delegate.saveToFile(scriptPath("copy.scpt")));
    const auto result = delegate.doAppleScriptWithScriptFile(
        scriptPath("copy.scpt"), "docount", ScriptList{ScriptValue::null(), ScriptValue::null()});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(sourceText(*readAsValue(*result)), "3");
}

}  // namespace
}  // namespace quorvik::program
