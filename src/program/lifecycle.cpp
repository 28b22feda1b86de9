// The delegate's start-up and termination: the order in which the script is first called,
// the launch check, reopening, the quit timer and the orderly end that lets the script run
// a last handler and keeps its state.
#include "core/switchboard/event_switchboard.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::program {

namespace {

constexpr std::chrono::milliseconds kLaunchCheckDelay(400);

}  // namespace

void TamsellAppDelegate::startUp() {
    if (defaults_) {
        if (auto loaded = core::loadStoreFromDefaults(scriptVarDic_, *defaults_); !loaded) {
            systemLog(loaded.error().message);
        }
    }
    doSetting();
    doRun();
}

void TamsellAppDelegate::doSetting() {
    doAppleScriptWithEvent(core::event_name::kInit);
}

void TamsellAppDelegate::doRun() {
    doAppleScriptWithEvent(core::event_name::kRun);
}

void TamsellAppDelegate::applicationDidFinishLaunching() {
    launchCheckTimer_ = platform_.mainLoop().addTimer(
        kLaunchCheckDelay, false, [this] { doRunWithNoServiceNoOpenFileNoOpenURL(); });
}

void TamsellAppDelegate::doRunWithNoServiceNoOpenFileNoOpenURL() {
    if (fields_.runServiceCount == 0) {
        doAppleScriptWithEvent(core::event_name::kRunWithNoServiceNoOpenFileNoOpenUrl);
    }
}

bool TamsellAppDelegate::applicationShouldHandleReopen(bool) {
    doAppleScriptWithEvent(core::event_name::kReopen);
    return true;
}

void TamsellAppDelegate::quit() {
    platform_.application().terminate();
}

void TamsellAppDelegate::applicationShouldTerminate() {
    // A second request while the first is on its way (the quit timer firing again, a
    // signal) must not run the quit handler and the saving twice.
    if (terminating_) return;
    terminating_ = true;
    // Queued as the delegate's own timer, so that it never runs after the delegate ended.
    quitTaskTimer_ =
        platform_.mainLoop().addTimer(std::chrono::seconds(0), false, [this] { quitTask(); });
}

void TamsellAppDelegate::quitTask() {
    stopQuitTimer();
    doAppleScriptWithEvent(core::event_name::kQuit);
    // No program the script started outlives it, and none reports after its quit handler.
    shellCommands_.terminateAll();
    // A script file that changed on disk wins over the state in memory.
    releaseMainScriptIfChanged();
    if (mainScript_.isLoaded() && !saveToFile(mainScript_.path())) {
        systemLog("Cannot store the main script into " + mainScript_.path());
    }
    if (fields_.save_scriptVarDic) saveToDefaults();
    platform_.application().replyToApplicationShouldTerminate(true);
}

bool TamsellAppDelegate::saveToDefaults() {
    if (!defaults_) {
        scriptVarDic_.removeTemporaryTables();
        return true;
    }
    if (auto saved = core::saveStoreToDefaults(scriptVarDic_, *defaults_); !saved) {
        systemLog(saved.error().message);
        return false;
    }
    return true;
}

}  // namespace quorvik::program
