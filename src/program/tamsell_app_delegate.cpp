#include "program/tamsell_app_delegate.h"

#include <filesystem>
#include <thread>

#include "commands/application_commands.h"
#include "commands/date_commands.h"
#include "commands/host_commands.h"
#include "commands/list_commands.h"
#include "commands/path_commands.h"
#include "commands/record_commands.h"
#include "commands/regex_commands.h"
#include "commands/stored_number_commands.h"
#include "commands/text_commands.h"
#include "commands/url_commands.h"
#include "core/events/command_event_table.h"
#include "core/runner/runner_commands.h"
#include "core/store/store_commands.h"
#include "core/value/value_conversion.h"
#include "menubar/screen_records.h"
#include "output/synthetic_input_commands.h"
#include "platform/system_configuration/system_dynamic_store.h"
#include "program/result_record_interpreter.h"

namespace quorvik::program {

std::string mainScriptPathOf(std::string_view bundlePath) {
    return std::string(bundlePath) + "/Contents/Resources/Scripts/main.scpt";
}

namespace {

// The init script lies beside the main script (in a bundle, Contents/Resources/Scripts).
std::string initScriptPathBeside(const std::string& mainScriptPath) {
    return (std::filesystem::path(mainScriptPath).parent_path() / "init.scpt").string();
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace

TamsellAppDelegate::TamsellAppDelegate(platform::Platform& platform, DelegateSetup setup)
    : platform_(platform),
      setup_(std::move(setup)),
      nullSubstitutes_(ScriptValue::missingValue(), ScriptValue::missingValue()),
      mainScript_(setup_.mainScriptPath, *this),
      runner_(
          mainScript_, switchboard_, fields_.isLogAppleScriptError, setup_.applicationName,
          {.makeArgv = [this](ScriptList arguments) { return makeArgv(std::move(arguments)); },
           .handleResult = [this](const Descriptor& result) { handleAppleScriptResult(result); },
           .systemLog = setup_.systemLog}),
      interpreter_(std::make_unique<ResultRecordInterpreter>(*this)),
      allScreenDicArray_(menubar::allScreenDicArray(platform.screens().screens())),
      currentAppInfo_(commands::applicationRecord(platform.application().currentApplication(),
                                                  allScreenDicArray_, platform.input())),
      openRequests_(runHandler(), fields_.runServiceCount, fields_.serviceReplaceString),
      atTimeTimers_(platform.mainLoop(), runHandler(), setup_.systemLog),
      afterSecTimers_(platform.mainLoop(), runHandler()),
      idleTimer_(platform.mainLoop(), runHandler()),
      shellCommands_(platform.mainLoop(), runHandler(), setup_.systemLog),
      keyNames_(platform.keyboardLayout()),
      hotKeys_(platform.globalHotKeys(), keyNames_, runHandler(), setup_.systemLog),
      folderEvents_(platform.mainLoop(), runHandler(), setup_.systemLog),
      workspaceNotifications_(
          platform.workspaceEvents(), platform.input(),
          [this]() -> const ScriptList& { return allScreenDicArray_; }, runHandler(),
          setup_.systemLog),
      busSignals_(platform::BusSignals::onSessionBus(setup_.systemLog)),
      distributedNotifications_(*busSignals_, runHandler(), setup_.systemLog),
      dynamicStore_(platform::system_configuration::openSystemDynamicStore(platform.mainLoop(),
                                                                           setup_.systemLog)),
      scNotifications_(*dynamicStore_, runHandler()),
      statusItem_(platform.statusBar()),
      loginItems_(setup_.bundlePath, setup_.bundleIdentifier, setup_.applicationName,
                  setup_.executablePath) {
    platform_.application().setTerminationRequestHandler([this] { applicationShouldTerminate(); });
    platform_.screens().setChangeHandler([this] { didChangeScreenParameters(); });
    platform_.powerEvents().setHandler([this](platform::PowerEvent event) {
        if (event == platform::PowerEvent::didWake) didWake();
    });
    platform_.statusBar().setEvents({
        .click = [this] { clickStatusItem(); },
        .doubleClick = [this] { doubleClickStatusItem(); },
        .rightMouseDown = [this] { statusItem_rightMouseDown(); },
        .menuItemChosen = [this](platform::MenuItem& item) { selectMenu(item); },
        .menuDidClose = [this](const platform::MenuPointer& menu) { menuDidClose(menu); },
    });
    if (!setup_.defaultsPath.empty()) defaults_.emplace(setup_.defaultsPath);
    const int32_t barHeight = platform_.screens().statusBarThickness();
    fields_.menuBarItemImageMaxHeight = barHeight;
    fields_.menuBarItemAlternateImageMaxHeight = barHeight;
    registerCommandEvents();
}

TamsellAppDelegate::~TamsellAppDelegate() {
    platform_.application().setTerminationRequestHandler({});
    platform_.screens().setChangeHandler({});
    platform_.powerEvents().setHandler({});
    platform_.statusBar().setEvents({});
    statusItem_.removeStatusItem();
}

core::RunHandler TamsellAppDelegate::runHandler() {
    return [this](std::string_view name, ScriptList arguments) {
        doAppleScriptWithFunction(name, std::move(arguments));
    };
}

void TamsellAppDelegate::registerCommandEvents() {
    core::CommandOperations operations;
    commands::addHostCommands(operations, fields_.isDebugLog, setup_.systemLog);
    core::addRunnerCommands(
        operations,
        {.runHandler = runHandler(), .handleResult = [this](const Descriptor& result) {
             platform_.mainLoop().invokeAndWait([&] { handleAppleScriptResult(result); });
         }});
    core::addStoreCommands(operations, scriptVarDic_);
    openRequests_.addCommands(operations);
    commands::addApplicationCommands(operations,
                                     {.activeAppInfoDic = [this] { return activeAppInfoDic(); },
                                      .currentAppInfoDic = [this] { return currentAppInfoDic(); },
                                      .application = platform_.application()});
    commands::addDateCommands(operations);
    commands::addStoredNumberCommands(operations, scriptVarDic_);
    commands::addTextCommands(operations);
    commands::addURLCommands(operations);
    commands::addRegexCommands(operations);
    commands::addListCommands(operations, scriptVarDic_);
    commands::addRecordCommands(operations, scriptVarDic_);
    commands::addPathCommands(operations, platform_.fileManager());
    shellCommands_.addCommands(operations);
    output::addSyntheticInputCommands(
        operations,
        {.input = platform_.syntheticInput(),
         .workspace = platform_.workspace(),
         .keyNames = keyNames_,
         .pause = [](std::chrono::duration<double> pause) { std::this_thread::sleep_for(pause); }});
    core::registerCommandEvents(commandEvents_, operations);
}

AppleEvent TamsellAppDelegate::sendEvent(const AppleEvent& event) {
    AppleEvent reply = AppleEvent::reply();
    platform_.mainLoop().invokeAndWait([&] { reply = commandEvents_.deliver(event); });
    return reply;
}

void TamsellAppDelegate::log(std::string_view line) {
    systemLog(line);
}

void TamsellAppDelegate::doAppleScriptWithFunction(std::string_view name, ScriptList argv) {
    runner_.doAppleScriptWithFunction(name, std::move(argv));
}

void TamsellAppDelegate::doAppleScriptWithArray(const ScriptList& nameAndArguments) {
    runner_.doAppleScriptWithArray(nameAndArguments);
}

bool TamsellAppDelegate::doAppleScriptWithEvent(std::string_view eventName) {
    return runner_.doAppleScriptWithEvent(eventName);
}

ScriptList TamsellAppDelegate::makeArgv(ScriptList arguments) {
    // With no active application the record holds only the pointer, screens and keys.
    arguments.push_back(ScriptValue::ofRecord(
        commands::applicationRecord(commands::activeApplication(platform_.workspace()),
                                    allScreenDicArray_, platform_.input())));
    refreshCurrentAppInfoDic();
    arguments.push_back(ScriptValue::ofRecord(currentAppInfo_.record()));
    return arguments;
}

void TamsellAppDelegate::releaseMainScriptIfChanged() {
    runner_.releaseMainScriptIfChanged();
}

std::optional<Descriptor> TamsellAppDelegate::doAppleScriptWithScriptFile(
    const std::string& path, std::string_view functionName, const std::optional<ScriptList>& argv) {
    std::optional<Descriptor> arguments = argv ? sendList(*argv) : Descriptor::emptyList();
    if (!arguments) return std::nullopt;
    return core::runHandlerOfScriptFile(path, functionName, *arguments, *this);
}

bool TamsellAppDelegate::saveToFile(const std::string& path) {
    return runner_.saveToFile(path);
}

void TamsellAppDelegate::handleAppleScriptResult(const std::optional<Descriptor>& result) {
    if (result) interpreter_->handleAppleScriptResult(*result);
}

std::optional<ScriptRecord> TamsellAppDelegate::activeAppInfoDic() {
    const std::optional<platform::RunningApplication> active =
        commands::activeApplication(platform_.workspace());
    if (!active) return std::nullopt;
    return commands::applicationRecord(active, allScreenDicArray_, platform_.input());
}

const ScriptRecord& TamsellAppDelegate::currentAppInfoDic() {
    refreshCurrentAppInfoDic();
    return currentAppInfo_.record();
}

void TamsellAppDelegate::refreshCurrentAppInfoDic() {
    // No web view windows exist yet in this build of the program.
    commands::ProgramWindows windows;
    windows.menuBarItemVisible = statusItem_.statusItem() != nullptr;
    const std::string scriptsFolder =
        withTrailingSlash(std::filesystem::path(mainScript_.path()).parent_path().string());
    const commands::ProgramFacts facts{
        .scriptPath = mainScript_.path(),
        .resourcesFolderPath =
            setup_.bundlePath.empty() ? scriptsFolder : setup_.bundlePath + "/Contents/Resources/",
        .scriptsFolderPath = scriptsFolder,
        .urlSchemes = setup_.urlSchemes,
    };
    currentAppInfo_.refresh(windows, facts);
}

void TamsellAppDelegate::didChangeScreenParameters() {
    allScreenDicArray_ = menubar::allScreenDicArray(platform_.screens().screens());
}

void TamsellAppDelegate::runInitScript() {
    if (fields_.runServiceCount != 0) return;
    (void)doAppleScriptWithScriptFile(initScriptPathBeside(mainScript_.path()), "doinit",
                                      std::nullopt);
}

void TamsellAppDelegate::startQuitTimer() {
    stopQuitTimer();
    quitTimer_ = platform_.mainLoop().addTimer(std::chrono::duration<double>(fields_.quitAfterSec),
                                               true, [this] { checkTerminate(); });
}

void TamsellAppDelegate::stopQuitTimer() {
    quitTimer_.cancel();
}

}  // namespace quorvik::program
