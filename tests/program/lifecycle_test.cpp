// Start-up, launch requests, reopening and the orderly end of a program on the headless
// backend, with its store on disk.
#include <fstream>
#include <sstream>

#include "delegate_fixture.h"

namespace quorvik::program {
namespace {

using namespace std::chrono_literals;

// Each event handler notes its name in the store's "seen" table, in order.
constexpr std::string_view kNoting = R"(
on note(what)
    set seen to «event DictGetL» {"log", "seen"}
    «event DictSetV» {"log", "seen", seen & {what}}
end note
on doinit(a, b)
    note("init")
end doinit
on dorun(a, b)
    note("run")
end dorun
on dorunwithnoservicenoopenfilenoopenurl(a, b)
    note("runwithnoservice")
end dorunwithnoservicenoopenfilenoopenurl
on doopenurl(u, a, b)
    note("url " & u)
end doopenurl
on doreopen(a, b)
    note("reopen")
end doreopen
)";

class LifecycleTest : public DelegateTest {
  protected:
    // Starts the program as a launch does, with its store in the test's folder.
    TamsellAppDelegate& launch(const std::string& source) {
        writeScript(source);
        return relaunch();
    }
    // Starts it again on the files as they are.
    TamsellAppDelegate& relaunch() {
        delegate_.reset();
        delegate_ = std::make_unique<TamsellAppDelegate>(
            platform_,
            DelegateSetup{.applicationName = "Tester",
                          .mainScriptPath = scriptPath(),
                          .defaultsPath = (folder_ / "defaults.plist").string(),
                          .systemLog = [this](std::string_view line) { log_.emplace_back(line); }});
        delegate_->startUp();
        delegate_->applicationDidFinishLaunching();
        return *delegate_;
    }
    std::string seen() {
        const auto value = delegate_->scriptVarDic().getList(
            {ScriptValue::ofText("log"), ScriptValue::ofText("seen")});
        return value ? sourceText(*value) : "(none)";
    }
    // Asks the program to end and waits until it did.
    bool quitAndWait() {
        auto& application = platform_.headlessApplication();
        const int before = application.terminations();
        delegate_->quit();
        return platform_.mainLoop().iterateUntil(
            [&] { return application.terminations() > before; });
    }
    // Lets the loop run past the launch check.
    void passLaunchCheck() {
        platform_.mainLoop().iterateUntil([] { return false; }, 600ms);
    }
    std::string fileText(const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(LifecycleTest, StartUpSendsInitAndRunThenTheLaunchCheckEvent) {
    launch(std::string(kNoting));
    EXPECT_EQ(seen(), "{\"init\", \"run\"}");
    passLaunchCheck();
    EXPECT_EQ(seen(), "{\"init\", \"run\", \"runwithnoservice\"}");
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(LifecycleTest, ARequestBeforeTheLaunchCheckSuppressesItsEvent) {
    auto& delegate = launch(std::string(kNoting));
    AppleEvent url("GURL"_4cc, "GURL"_4cc);
    url.setDirectParameter(Descriptor::ofText("tester://hello"));
    delegate.sendEvent(url);
    passLaunchCheck();
    EXPECT_EQ(seen(), "{\"init\", \"run\", \"url tester://hello\"}");
}

TEST_F(LifecycleTest, ReopenSendsItsEventAndAMissingReopenHandlerIsTriedOnce) {
    auto& delegate = launch(std::string(kNoting));
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(seen(), "{\"init\", \"run\", \"reopen\"}");

    launch("on dorun(a, b)\nend dorun");
    delegate_->applicationShouldHandleReopen(false);
    delegate_->applicationShouldHandleReopen(false);
    EXPECT_TRUE(delegate_->switchboard().isEventDisabled("reopen"));
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(LifecycleTest, QuittingAfterSecondsStoresTheScriptAndTheStoreForTheNextLaunch) {
    launch(R"(
property launches : 0
on dorun(a, b)
    set launches to launches + 1
    «event DictSetV» {"counts", "launches", launches * 10}
    «event DictSetV» {"TMP_cache", "x", 1}
    return {quitaftersec:0.05}
end dorun
on doquit(a, b)
    «event DictSetV» {"counts", "quit ran", true}
end doquit
on dolaunches(a, b)
    return {result:launches}
end dolaunches)");
    auto& application = platform_.headlessApplication();
    EXPECT_TRUE(platform_.mainLoop().iterateUntil([&] { return application.terminations() > 0; }));
    EXPECT_NE(fileText(scriptPath()).find("quorvik-state"), std::string::npos);
    const std::string defaults = fileText((folder_ / "defaults.plist").string());
    EXPECT_NE(defaults.find("<key>counts</key>"), std::string::npos);
    EXPECT_EQ(defaults.find("TMP_cache"), std::string::npos);  // temporary: not saved

    relaunch();  // the second launch: the property and the store come back
    delegate_->doAppleScriptWithFunction("doLaunches", {});
    EXPECT_EQ(handlerResult(), "2");
    const auto stored = [&](const char* table, const char* key) {
        const auto value = delegate_->scriptVarDic().getValue(
            {ScriptValue::ofText(table), ScriptValue::ofText(key)});
        return value ? sourceText(*value) : "(none)";
    };
    EXPECT_EQ(stored("counts", "launches"), "20");
    EXPECT_EQ(stored("counts", "quit ran"), "true");
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(LifecycleTest, AScriptFileReplacedWhileRunningIsNotOverwrittenAtQuit) {
    launch(R"(
property counter : 0
on dorun(a, b)
    set counter to counter + 1
end dorun)");
    const std::string replacement = "on dorun(a, b)\nend dorun\n-- edited\n";
    writeScript(replacement);
    EXPECT_TRUE(quitAndWait());
    // The quit event ran the new script, whose state is stored after its source: the
    // edited text stays, the old script's is gone.
    const std::string stored = fileText(scriptPath());
    EXPECT_TRUE(stored.starts_with(replacement)) << stored;
    EXPECT_EQ(stored.find("counter"), std::string::npos) << stored;
}

TEST_F(LifecycleTest, RepeatedQuitRequestsEndTheProgramOnce) {
    auto& delegate = launch(R"(
on doquit(a, b)
    set n to «event DictGetV» {"t", "quits", 0}
    «event DictSetV» {"t", "quits", n + 1}
end doquit)");
    delegate.quit();
    EXPECT_TRUE(quitAndWait());
    EXPECT_EQ(sourceText(*delegate.scriptVarDic().getValue(
                  {ScriptValue::ofText("t"), ScriptValue::ofText("quits")})),
              "1");
}

TEST_F(LifecycleTest, WithSavingOffTheStoreOfTheLastSavingRunComesBack) {
    launch(R"(
on dorun(a, b)
    «event DictSetV» {"t", "k", "first"}
end dorun)");
    EXPECT_TRUE(quitAndWait());
    writeScript(R"(
on dorun(a, b)
    «event DictSetV» {"t", "k", "second"}
    return {savedict:0}
end dorun)");
    relaunch();
    EXPECT_TRUE(quitAndWait());
    writeScript("on dorun(a, b)\nend dorun");
    relaunch();
    EXPECT_EQ(sourceText(*delegate_->scriptVarDic().getValue(
                  {ScriptValue::ofText("t"), ScriptValue::ofText("k")})),
              "\"first\"");
}

}  // namespace
}  // namespace quorvik::program
