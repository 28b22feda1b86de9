// TamsellAppDelegate: the owner of all of the program's run-time state. It owns one object
// per subsystem (the runner with the main script, the switchboard, the named value store,
// the command events, the application records, the quit timer...) and offers their named
// operations, which forward to them. The script reaches the program through it: as the
// script's host it delivers the command events the script sends.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/application_records.h"
#include "commands/shell_command_runner.h"
#include "core/events/command_event_manager.h"
#include "core/log/system_log.h"
#include "core/runner/main_script.h"
#include "core/runner/script_runner.h"
#include "core/store/named_value_store.h"
#include "core/store/store_persistence.h"
#include "core/switchboard/event_switchboard.h"
#include "core/value/null_substitutes.h"
#include "menubar/login_items.h"
#include "menubar/menu_cache.h"
#include "menubar/status_item.h"
#include "platform/bus_signals.h"
#include "platform/main_loop.h"
#include "platform/platform.h"
#include "platform/system_configuration/dynamic_store.h"
#include "program/delegate_fields.h"
#include "script/engine/script_host.h"
#include "triggers/at_time_timers.h"
#include "triggers/distributed_notifications.h"
#include "triggers/folder_events.h"
#include "triggers/hot_keys.h"
#include "triggers/interval_timers.h"
#include "triggers/key_names.h"
#include "triggers/open_requests.h"
#include "triggers/system_configuration_watch.h"
#include "triggers/workspace_notifications.h"

namespace quorvik::program {

class ResultRecordInterpreter;

// What the delegate is told about the program it runs.
struct DelegateSetup {
    std::string applicationName{};  // in the error log line
    std::string bundlePath{};       // empty when the script runs without a bundle
    std::string mainScriptPath{};   // see mainScriptPathOf
    std::vector<std::string> urlSchemes{};
    std::string bundleIdentifier{};
    // The command that runs the program at login: the quorvik executable.
    std::string executablePath{};
    // The user defaults file that keeps the named value store; empty: the store lives for
    // this run only.
    std::string defaultsPath{};
    core::SystemLog systemLog = core::standardErrorLog();
};

// The main script of a bundle: Contents/Resources/Scripts/main.scpt.
std::string mainScriptPathOf(std::string_view bundlePath);

class TamsellAppDelegate final : public script::ScriptHost {
  public:
    // Sets the program up as start-up does before the script is first called: the
    // substitutes for absent values, the screens, the tables, the settings and the command
    // events.
    TamsellAppDelegate(platform::Platform& platform, DelegateSetup setup);
    ~TamsellAppDelegate() override;
    TamsellAppDelegate(const TamsellAppDelegate&) = delete;
    TamsellAppDelegate& operator=(const TamsellAppDelegate&) = delete;

    // The script's host: command events go to their operations, on the main thread.
    AppleEvent sendEvent(const AppleEvent& event) override;
    void log(std::string_view line) override;

    // The runner.
    void doAppleScriptWithFunction(std::string_view name, ScriptList argv);
    void doAppleScriptWithArray(const ScriptList& nameAndArguments);
    bool doAppleScriptWithEvent(std::string_view eventName);
    ScriptList makeArgv(ScriptList arguments);
    void releaseMainScriptIfChanged();
    // Runs an already loaded script as the main script (the script tools do so).
    void adoptMainScript(std::shared_ptr<script::Script> script) {
        mainScript_.adopt(std::move(script));
    }
    std::optional<Descriptor> doAppleScriptWithScriptFile(const std::string& path,
                                                          std::string_view functionName,
                                                          const std::optional<ScriptList>& argv);
    bool saveToFile(const std::string& path);
    const std::optional<ScriptValue>& handlerResult() const { return fields_.handlerResult; }

    // The result record interpreter; none (a failed run) does nothing.
    void handleAppleScriptResult(const std::optional<Descriptor>& result);

    // The switchboard.
    bool isDoEvent(std::string_view eventName) { return switchboard_.isDoEvent(eventName); }

    // The application records: the active application's (none when no application is
    // active) and the program's own, refreshed.
    std::optional<ScriptRecord> activeAppInfoDic();
    const ScriptRecord& currentAppInfoDic();
    void refreshCurrentAppInfoDic();
    // Rebuilds the screen list the records report.
    void didChangeScreenParameters();

    // The status item and menus.
    platform::StatusItem& statusItemWithLength(const ScriptValue* length);
    void removeStatusItem() { statusItem_.removeStatusItem(); }
    platform::StatusItem* statusItem() const { return statusItem_.statusItem(); }
    // Builds (or takes from the cache) the menu of a description for a menu type ("Menu",
    // "PopupMenu", "ContextMenu"), with its automatic items.
    platform::MenuPointer menuFromMenuRawTextArray(const ScriptList& description,
                                                   std::string_view menuType);
    // A status item image reference: a named image, "icon" and an application's name, or
    // a path or URL; none when it names no picture. A new picture, never a shared one.
    platform::ImagePointer imageFromReference(std::string_view reference);
    // Shows a context menu where the last built menu description placed it.
    void showContextMenu(const platform::MenuPointer& menu);
    // Shows a context menu 0.1 seconds from now.
    void showContextMenuSoon(platform::MenuPointer menu);
    // The platform's reports: clicks, chosen items and closed menus.
    void clickStatusItem();
    void doubleClickStatusItem();
    void statusItem_rightMouseDown();
    void selectMenu(platform::MenuItem& item);
    void menuDidClose(const platform::MenuPointer& menu);
    void chooseLaunchAutomaticallyOnLogin(platform::MenuItem& item);
    std::map<std::string, platform::ImagePointer>& nameToImageDic() { return nameToImageDic_; }
    const std::string& contextMenuX() const { return contextMenuX_; }
    const std::string& contextMenuY() const { return contextMenuY_; }

    // Files and URLs opened with the program, and service requests.
    void application_openFiles(const std::vector<std::string>& paths) {
        openRequests_.application_openFiles(paths);
    }
    std::optional<std::string> doService(const triggers::ServicePasteboard& pasteboard) {
        return openRequests_.doService(pasteboard);
    }

    // Timers: at a time (also caught up after sleep by didWake), after seconds, and the
    // idle tick every idleSec seconds.
    void startRunAtTimeTimer(const ScriptRecord& setting) {
        atTimeTimers_.startRunAtTimeTimer(setting);
    }
    void stopRunAtTimeTimer(const ScriptRecord& setting) {
        atTimeTimers_.stopRunAtTimeTimer(setting);
    }
    void didWake() { atTimeTimers_.didWake(); }
    void setRunAfterSecRequest(const std::string& handler, float seconds, ScriptValue userInfo) {
        afterSecTimers_.setRequest(handler, seconds, std::move(userInfo));
    }
    void startRunAfterSecTimer(const std::string& handler) {
        afterSecTimers_.startRunAfterSecTimer(handler);
    }
    void stopRunAfterSecTimer(const std::string& handler) {
        afterSecTimers_.stopRunAfterSecTimer(handler);
    }
    void startIdleTimer() { idleTimer_.startIdleTimer(fields_.idleSec); }
    void stopIdleTimer() { idleTimer_.stopIdleTimer(); }
    // Hot keys: the entries of "hotkeylist" registered, the names of "removehotkeynamelist"
    // given back, and a declared hot key run by name as a press would (`quorvik hotkey`);
    // false when no entry declared the name.
    void registerHotKey(const ScriptList& entries) { hotKeys_.registerHotKeys(entries); }
    void removeHotKey(const ScriptList& names) { hotKeys_.removeHotKeys(names); }
    bool doHotKeyWithName(std::string_view name) { return hotKeys_.fire(name); }
    const triggers::HotKeys& hotKeys() const { return hotKeys_; }
    // Workspace and distributed notifications: each name of the list is subscribed to (twice
    // given, its handler runs twice per notification).
    void registerNSWorkspaceNotification(const ScriptList& names) {
        workspaceNotifications_.subscribe(names);
    }
    void registerDistributedNotification(const ScriptList& names) {
        distributedNotifications_.registerDistributedNotifications(names);
    }
    triggers::WorkspaceNotifications& workspaceNotifications() { return workspaceNotifications_; }
    triggers::DistributedNotifications& distributedNotifications() {
        return distributedNotifications_;
    }
    // The system's dynamic store: "scnotificationlist" (the first one only) and
    // "runscnotificationhandler".
    void setupSCNotification(const ScriptValue& keys) {
        scNotifications_.setupSCNotification(keys);
    }
    void runSCNotificationHandler(const ScriptValue& flag) {
        scNotifications_.runSCNotificationHandler(flag);
    }
    platform::system_configuration::DynamicStore& dynamicStore() { return *dynamicStore_; }
    // Folder watching: "fseventfolderlist" replaces the watched folders; changes run
    // dofsevent a second later.
    void setupFSEvent(const ScriptList& folders) { folderEvents_.setFolders(folders); }
    const triggers::FolderEvents& folderEvents() const { return folderEvents_; }
    // Shell commands: started on threads of their own, ended by name, record or "*".
    void doCommand(const ScriptRecord& command) { shellCommands_.doCommand(command); }
    void terminateCommand(const ScriptValue& which) { shellCommands_.terminateCommand(which); }
    const triggers::AtTimeTimers& atTimeTimers() const { return atTimeTimers_; }
    const triggers::AfterSecTimers& afterSecTimers() const { return afterSecTimers_; }
    const triggers::IdleTimer& idleTimer() const { return idleTimer_; }
    const commands::ShellCommandRunner& shellCommands() const { return shellCommands_; }

    // Start-up, after the constructor's set-up: loads the named value store, then sends
    // the events "init" (doSetting) and "run" (doRun).
    void startUp();
    void doSetting();
    void doRun();
    // The platform finished launching: 0.4 seconds later the event
    // "runwithnoservicenoopenfilenoopenurl" follows, unless a request came by then.
    void applicationDidFinishLaunching();
    void doRunWithNoServiceNoOpenFileNoOpenURL();
    // The program was launched again while it runs: sends "reopen".
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // Termination: quit asks the platform, which asks applicationShouldTerminate; that
    // queues quitTask, which sends "quit", stores the main script back unless its file
    // changed, saves the store, and lets the platform end the program.
    void quit();
    void applicationShouldTerminate();
    void quitTask();
    // Drops the temporary tables and writes the store to the user defaults; false when it
    // could not be written (the reason is logged).
    bool saveToDefaults();
    void runInitScript();
    void startQuitTimer();
    void stopQuitTimer();
    void checkTerminate() { quit(); }
    bool hasQuitTimer() const { return quitTimer_.isActive(); }

    DelegateFields& fields() { return fields_; }
    const DelegateFields& fields() const { return fields_; }
    core::EventSwitchboard& switchboard() { return switchboard_; }
    core::NamedValueStore& scriptVarDic() { return scriptVarDic_; }
    const core::CommandEventManager& commandEvents() const { return commandEvents_; }
    platform::Platform& platform() { return platform_; }
    const std::string& mainScriptPath() const { return mainScript_.path(); }
    const ScriptList& allScreenDicArray() const { return allScreenDicArray_; }

  private:
    void registerCommandEvents();
    // Runs a handler of the main script for a trigger (timers, opened files...).
    core::RunHandler runHandler();
    void systemLog(std::string_view line) const { setup_.systemLog(line); }

    platform::Platform& platform_;
    DelegateSetup setup_;
    ScopedNullSubstitutes nullSubstitutes_;
    DelegateFields fields_;
    core::EventSwitchboard switchboard_;
    core::NamedValueStore scriptVarDic_;
    core::CommandEventManager commandEvents_;
    core::MainScript mainScript_;
    core::ScriptRunner runner_;
    std::unique_ptr<ResultRecordInterpreter> interpreter_;
    ScriptList allScreenDicArray_;
    commands::CurrentAppInfo currentAppInfo_;
    triggers::OpenRequests openRequests_;
    triggers::AtTimeTimers atTimeTimers_;
    triggers::AfterSecTimers afterSecTimers_;
    triggers::IdleTimer idleTimer_;
    commands::ShellCommandRunner shellCommands_;
    triggers::KeyNames keyNames_;
    triggers::HotKeys hotKeys_;
    triggers::FolderEvents folderEvents_;
    triggers::WorkspaceNotifications workspaceNotifications_;
    // The session bus connection of the distributed notifications, before them.
    std::unique_ptr<platform::BusSignals> busSignals_;
    triggers::DistributedNotifications distributedNotifications_;
    std::unique_ptr<platform::system_configuration::DynamicStore> dynamicStore_;
    triggers::SystemConfigurationWatch scNotifications_;
    menubar::StatusItemSlot statusItem_;
    menubar::MenuCache menuCache_;
    menubar::LoginItems loginItems_;
    std::map<std::string, platform::ImagePointer> nameToImageDic_;
    std::string contextMenuX_;
    std::string contextMenuY_;
    platform::Timer contextMenuTimer_;
    std::optional<core::UserDefaults> defaults_;
    platform::Timer quitTimer_;
    platform::Timer launchCheckTimer_;
    platform::Timer quitTaskTimer_;
    bool terminating_ = false;
};

}  // namespace quorvik::program
