// Result records: each key the interpreter owns, the order of the keys, and records sent
// while a handler runs.
#include "program/result_record_interpreter.h"

#include <algorithm>

#include "core/value/value_conversion.h"
#include "delegate_fixture.h"
#include "program/result_keys.h"

namespace quorvik::program {
namespace {

using namespace std::chrono_literals;

TEST(ResultRecordKeys, TheInterpreterAppliesItsKeysInTheRecordOrder) {
    const std::vector<std::string_view> applied = ResultRecordInterpreter::appliedKeys();
    auto place = kResultRecordKeyOrder.begin();
    for (std::string_view key : applied) {
        place = std::find(place, kResultRecordKeyOrder.end(), key);
        ASSERT_NE(place, kResultRecordKeyOrder.end()) << key << " is out of order or unknown";
    }
}

class ResultRecordTest : public DelegateTest {
  protected:
    void SetUp() override {
        DelegateTest::SetUp();
        start("");
    }
    // Applies the record given in source form, through a script that returns it.
    void apply(const std::string& record) {
        writeScript("on doresult(a, b)\nreturn " + record + "\nend doresult");
        delegate_->doAppleScriptWithFunction("doResult", {});
        ASSERT_TRUE(log_.empty()) << log_.front();
    }
    DelegateFields& fields() { return delegate_->fields(); }
};

TEST_F(ResultRecordTest, FieldsTakeTheirValuesByTheReadingRules) {
    const struct {
        const char* record;
        std::function<std::string(DelegateFields&)> field;
        const char* expected;
    } cases[] = {
        {"{savedict:0}", [](auto& f) { return std::to_string(f.save_scriptVarDic); }, "0"},
        {"{SaveDict:\"0 please\"}", [](auto& f) { return std::to_string(f.save_scriptVarDic); },
         "0"},
        {"{savedict:{0}}", [](auto& f) { return std::to_string(f.save_scriptVarDic); }, "1"},
        {"{savedict:missing value}", [](auto& f) { return std::to_string(f.save_scriptVarDic); },
         "1"},
        {"{debuglog:false}", [](auto& f) { return std::to_string(f.isDebugLog); }, "0"},
        {"{notificationpriority:\"Growl\"}",
         [](auto& f) { return std::to_string(f.isPostFirstGrowl); }, "1"},
        {"{notificationpriority:\"growl\"}",
         [](auto& f) { return std::to_string(f.isPostFirstGrowl); }, "0"},
        {"{replacetext:\"B\", replacestring:\"A\"}",
         [](auto& f) { return f.serviceReplaceString.value_or("(none)"); }, "B"},
        {"{replacestring:\"A\"}", [](auto& f) { return f.serviceReplaceString.value_or("(none)"); },
         "A"},
        {"{didfinishloadforframedelay:\"1.5s\"}",
         [](auto& f) { return std::to_string(f.didFinishLoadForFrameDelay); }, "1.500000"},
        {"{logapplescripterror:7.9}",
         [](auto& f) { return std::to_string(f.isLogAppleScriptError); }, "1"},
        {"{sendactionon:{\"LeftMouseUp\", \"NSPeriodicMask\", \"leftmousedown\"}}",
         [](auto& f) { return std::to_string(f.sendActionOnFlag); }, "65540"},  // 0x10004
        {"{sendactionon:{}}", [](auto& f) { return std::to_string(f.sendActionOnFlag); }, "0"},
        {"{autoaddlaunchonloginmenuitem:0, autoaddlaunchautomaticallyonloginmenuitem:1}",
         [](auto& f) { return std::to_string(f.isAddLaunchAutomaticallyOnLoginMenuItem); }, "0"},
        {"{autoaddlaunchonloginmenuitemmenutype:{\"Menu\"}, "
         "autoaddlaunchautomaticallyonloginmenuitemmenutype:{\"PopupMenu\"}}",
         [](auto& f) {
             return sourceText(
                 ScriptValue::ofList(f.addLaunchAutomaticallyOnLoginMenuItemMenuTypeArray));
         },
         "{\"Menu\"}"},
        {"{autoaddversionmenuitemmenutype:\"Menu\"}",
         [](auto& f) { return sourceText(ScriptValue::ofList(f.addVersionMenuItemTypeArray)); },
         "{}"},
        {"{menubaritemimagemaxwidth:\"32\", menubaritemalternateimagemaxheight:16}",
         [](auto& f) {
             return std::to_string(f.menuBarItemImageMaxWidth) + "x" +
                    std::to_string(f.menuBarItemAlternateImageMaxHeight);
         },
         "32x16"},
        {"{prioritytomenubaritemimage:true}",
         [](auto& f) { return std::to_string(f.priorityToMenuBarItemImage); }, "1"},
        {"{autosaveandrestorewindowframebyname:1}",
         [](auto& f) {
             return std::to_string(f.autoFrameAutosaveNameAndFrameUsingNameByWindowName);
         },
         "1"},
        {"{webviewnavigationaction:{URL:\"https://a.example/\", action:\"ignore\"}}",
         [](auto& f) {
             const auto found = f.navigationActionResultDic.find("https://a.example/");
             return found == f.navigationActionResultDic.end() ? "(none)"
                                                               : sourceText(found->second);
         },
         "\"ignore\""},
        {"{webviewnavigationaction:{url:\"https://a.example/\"}}",
         [](auto& f) { return std::to_string(f.navigationActionResultDic.size()); }, "0"},
    };
    for (const auto& example : cases) {
        start("");
        apply(example.record);
        EXPECT_EQ(example.field(fields()), example.expected) << example.record;
    }
}

TEST_F(ResultRecordTest, TheStoredResultFollowsEveryRecord) {
    apply("{result:{1, \"two\"}}");
    EXPECT_EQ(handlerResult(), "{1, \"two\"}");
    apply("{savedict:1}");  // no "result": cleared
    EXPECT_EQ(handlerResult(), "(none)");
    apply("{result:missing value}");
    EXPECT_EQ(handlerResult(), "missing value");
    apply("\"plain text\"");  // an empty record: only clears the result
    EXPECT_EQ(handlerResult(), "(none)");
    apply("{result:5}");
    apply("{1, 2}");  // no record at all: nothing changes
    EXPECT_EQ(handlerResult(), "5");
}

TEST_F(ResultRecordTest, AnEventListReplacesTheEnabledEventsUnlessItIsEmpty) {
    apply("{eventlist:{}}");
    EXPECT_EQ(delegate_->switchboard().eventDic(), (std::vector<std::string>{"*"}));
    apply("{eventlist:{\"ClickMenuBarItem\", 3}}");
    EXPECT_EQ(delegate_->switchboard().eventDic(), (std::vector<std::string>{"clickmenubaritem"}));
    apply("{eventlist:{\"*\", \"quit\"}}");
    EXPECT_TRUE(delegate_->isDoEvent("reopen"));
}

TEST_F(ResultRecordTest, HotKeyListsRegisterAndRemoveHotKeysByName) {
    apply(
        "{hotkeylist:{{name:\"Go\", keychar:\"k\", modifierkeylist:{\"control\", \"option\"}}, "
        "{name:\"Go\", keycode:36, modifierkeylist:{\"command\"}}}}");
    EXPECT_EQ(platform_.headlessHotKeys().registrationCount(), 2u);
    apply("{hotkeylist:{name:\"Other\", keycode:1, modifierkeylist:{\"shift\"}}}");  // no list
    apply("{removehotkeynamelist:\"Go\"}");                                          // no list
    EXPECT_EQ(platform_.headlessHotKeys().registrationCount(), 2u);
    // Both keys of one record: the list registers first, then the names go.
    apply("{removehotkeynamelist:{\"Go\"}, hotkeylist:{{name:\"Go\", enable:0}}}");
    EXPECT_EQ(platform_.headlessHotKeys().registrationCount(), 0u);
}

TEST_F(ResultRecordTest, QuitAfterSecondsRestartsTheQuitTimerOnlyForAPositiveTime) {
    apply("{quitaftersec:0}");
    EXPECT_FALSE(delegate_->hasQuitTimer());
    apply("{quitaftersec:\"soon\"}");
    EXPECT_FALSE(delegate_->hasQuitTimer());
    apply("{quitaftersec:0.02}");
    EXPECT_TRUE(delegate_->hasQuitTimer());
    EXPECT_FLOAT_EQ(fields().quitAfterSec, 0.02f);
    auto& application = platform_.headlessApplication();
    EXPECT_TRUE(
        platform_.mainLoop().iterateUntil([&] { return application.terminationRequests() > 0; }));
    delegate_->stopQuitTimer();
    EXPECT_FALSE(delegate_->hasQuitTimer());
}

TEST_F(ResultRecordTest, QuitAndInitEndTheProgramAndInitRunsTheInitScriptFirst) {
    apply("{quit:0}");
    EXPECT_EQ(platform_.headlessApplication().terminationRequests(), 0);
    apply("{quit:1}");
    EXPECT_EQ(platform_.headlessApplication().terminationRequests(), 1);

    writeScript(R"(
property initRuns : 0
on doinit()
    set initRuns to initRuns + 1
end doinit)",
                "init.scpt");
    apply("{init:1}");
    EXPECT_EQ(platform_.headlessApplication().terminationRequests(), 2);
    const auto runs =
        delegate_->doAppleScriptWithScriptFile(scriptPath("init.scpt"), "doinit", std::nullopt);
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(sourceText(*readAsValue(*runs)), "2");  // the init run stored its property

    fields().runServiceCount = 1;  // a request came: the init script does not run
    apply("{init:1}");
    EXPECT_EQ(platform_.headlessApplication().terminationRequests(), 3);
}

// Command events the script sends while its handler runs are handled at once, nested.
TEST_F(ResultRecordTest, ARecordSentWhileAHandlerRunsIsAppliedBeforeItsOwnResult) {
    writeScript(R"(
on doouter(a, b)
    «event QvIkHndl» {debuglog:0, result:"sent"}
    set sentResult to "unknown"
    return {savedict:0}
end doouter)");
    delegate_->doAppleScriptWithFunction("doOuter", {});
    EXPECT_FALSE(fields().isDebugLog);         // from the record sent
    EXPECT_FALSE(fields().save_scriptVarDic);  // from the handler's own
    EXPECT_EQ(handlerResult(), "(none)");      // the own record had no "result"
}

TEST_F(ResultRecordTest, RunHandlerRunsDoHandlerWithTheRecordAsSent) {
    writeScript(R"(
on dostart(a, b)
    «event QVIKRunH» {Handler:"My Task", n:2}
    «event QvIkRunH» {other:1}
end dostart
on dohandlermy_task(request, activeApp, currentApp)
    return {result:{request, class of currentApp}}
end dohandlermy_task)");
    delegate_->doAppleScriptWithFunction("doStart", {});
    // The inner run's record set the result; the outer run's record (none) cleared it.
    EXPECT_EQ(handlerResult(), "(none)");
    writeScript(R"(
on dohandlermy_task(request, activeApp, currentApp)
    return {result:{request, class of currentApp}}
end dohandlermy_task)");
    delegate_->doAppleScriptWithFunction("doHandlermy_task", {ScriptValue::ofRecord({})});
    EXPECT_EQ(handlerResult(), "{{}, record}");
    EXPECT_TRUE(log_.empty()) << log_.front();
}

}  // namespace
}  // namespace quorvik::program
