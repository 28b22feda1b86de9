#include "app/run_tool.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <unistd.h>

#include "app/console_output.h"
#include "app/headless_console.h"
#include "core/bundle/bundle.h"
#include "core/store/store_persistence.h"
#include "platform/application_instance.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/headless/headless_platform.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::app {

namespace {

constexpr std::string_view kUsage =
    "usage: quorvik run [--headless] BUNDLE [FILE | URL]...\n"
    "\n"
    "Runs the program in BUNDLE (a folder Name.app). FILEs and URLs of the program's schemes\n"
    "are opened with it. When the program runs already, they are handed to it (or, with\n"
    "none, it is told that it was launched again) and this launch ends.\n"
    "\n"
    "The program runs on the desktop (its status item in the panel's tray) when there is a\n"
    "display and a session bus; otherwise, or with --headless, on the console:\n"
    "  --headless  run without a desktop: what the program shows and does is printed on\n"
    "              standard output, and commands are read from standard input (see\n"
    "              docs/headless-console.md).\n";

struct RunOptions {
    bool headless = false;
    std::string bundlePath;
    std::vector<std::string> opened;  // files and URLs, as given
};

std::optional<RunOptions> parse(std::span<const std::string_view> arguments) {
    RunOptions options;
    for (std::string_view argument : arguments) {
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument.starts_with("--")) return std::nullopt;
        if (options.bundlePath.empty()) {
            options.bundlePath = argument;
        } else {
            options.opened.emplace_back(argument);
        }
    }
    if (options.bundlePath.empty()) return std::nullopt;
    return options;
}

// A URL when it starts with one of the program's schemes and ":", else a path.
platform::LaunchRequests launchRequests(const std::vector<std::string>& opened,
                                        const core::Bundle& bundle) {
    platform::LaunchRequests requests;
    for (const std::string& item : opened) {
        const size_t colon = item.find(':');
        const bool isURL = colon != std::string::npos &&
                           std::find(bundle.urlSchemes.begin(), bundle.urlSchemes.end(),
                                     item.substr(0, colon)) != bundle.urlSchemes.end();
        if (isURL) {
            requests.urls.push_back(item);
        } else {
            std::error_code error;
            const std::filesystem::path path = std::filesystem::absolute(item, error);
            requests.paths.push_back(error ? item : path.string());
        }
    }
    return requests;
}

// This executable, which runs the program again (at login, for example).
std::string executablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("quorvik") : path.string();
}

void openURL(program::TamsellAppDelegate& delegate, const std::string& url) {
    AppleEvent event("GURL"_4cc, "GURL"_4cc);
    event.setDirectParameter(Descriptor::ofText(url));
    delegate.sendEvent(event);
}

void open(program::TamsellAppDelegate& delegate, const platform::LaunchRequests& requests) {
    if (!requests.paths.empty()) delegate.application_openFiles(requests.paths);
    for (const std::string& url : requests.urls)
        openURL(delegate, url);
}

// What the program is told about itself.
program::DelegateSetup delegateSetup(const core::Bundle& bundle, core::SystemLog log) {
    return {.applicationName = bundle.name,
            .bundlePath = bundle.path,
            .mainScriptPath = bundle.mainScriptPath(),
            .urlSchemes = bundle.urlSchemes,
            .bundleIdentifier = bundle.identifier,
            .executablePath = executablePath(),
            .defaultsPath = core::UserDefaults::pathFor(bundle.identifier),
            .systemLog = std::move(log)};
}

platform::RunningApplication programItself(const core::Bundle& bundle) {
    return {.localizedName = bundle.name,
            .bundleIdentifier = bundle.identifier,
            .processIdentifier = ::getpid(),
            .bundlePath = bundle.path};
}

// Starts the program, hands it the launch's requests and runs its loop until it ended.
// While it runs, `running` points at it, so later launches reach it.
void startAndRun(program::TamsellAppDelegate& delegate, platform::Platform& platform,
                 const platform::LaunchRequests& requests, program::TamsellAppDelegate*& running) {
    // A request to end from outside takes the program's own way out.
    platform::Timer terminated = platform.mainLoop().watchSignal(SIGTERM, [&] { delegate.quit(); });
    platform::Timer interrupted = platform.mainLoop().watchSignal(SIGINT, [&] { delegate.quit(); });
    delegate.startUp();
    running = &delegate;
    delegate.applicationDidFinishLaunching();
    open(delegate, requests);
    platform.mainLoop().run();
    running = nullptr;
}

// The program on the headless backend, driven by the console.
void runHeadless(const core::Bundle& bundle, const platform::LaunchRequests& requests,
                 program::TamsellAppDelegate*& running, ConsoleOutput& output) {
    platform::headless::HeadlessPlatform platform;
    platform.headlessApplication().setCurrentApplication(programItself(bundle));
    program::TamsellAppDelegate delegate(
        platform,
        delegateSetup(bundle, [&output](std::string_view line) { output.print("log", line); }));
    HeadlessConsole console(delegate, platform, output);
    output.print("start", bundle.name);
    console.start();
    startAndRun(delegate, platform, requests, running);
    output.print("end", bundle.name);
}

// The program on the desktop: its log goes to standard error.
void runOnDesktop(const core::Bundle& bundle, const platform::LaunchRequests& requests,
                  program::TamsellAppDelegate*& running, platform::Platform& platform,
                  const core::SystemLog& log) {
    program::TamsellAppDelegate delegate(platform, delegateSetup(bundle, log));
    startAndRun(delegate, platform, requests, running);
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// One launch: hands its requests to the program when it runs already, else runs it on the
// desktop, or headless when asked to or when there is no desktop.
int launch(const core::Bundle& bundle, const platform::LaunchRequests& requests, bool headless) {
    program::TamsellAppDelegate* running = nullptr;
    platform::ApplicationInstance instance(
        bundle.identifier,
        {.reopen =
             [&] {
                 if (running) running->applicationShouldHandleReopen(false);
             },
         .open =
             [&](const platform::LaunchRequests& handed) {
                 if (running) open(*running, handed);
             },
         .service = [&](const platform::ServiceRequest& request) -> std::optional<std::string> {
             if (!running) return std::nullopt;
             return running->doService(
                 {.fileNames = request.fileNames, .text = request.text, .url = request.url});
         },
         .hotKey =
             [&](const std::string& name) { return running && running->doHotKeyWithName(name); }});
    if (instance.isRemote()) {
        if (auto forwarded = instance.forward(requests); !forwarded) {
            std::cerr << "quorvik run: " << forwarded.error().message << "\n";
            return 1;
        }
        return 0;
    }
    ConsoleOutput output(std::cout);
    if (!instance.notUniqueBecause().empty()) {
        output.print("note", "each launch runs on its own: " + instance.notUniqueBecause());
    }
    if (!headless && hasDisplay()) {
        const core::SystemLog log = core::standardErrorLog();
        auto desktop = platform::desktop::DesktopPlatform::open(
            {.self = programItself(bundle), .id = bundle.identifier, .log = log});
        if (desktop) {
            runOnDesktop(bundle, requests, running, **desktop, log);
            return 0;
        }
        output.print("note", "running headless: " + desktop.error().message);
    }
    runHeadless(bundle, requests, running, output);
    return 0;
}

}  // namespace

int runRunTool(std::span<const std::string_view> arguments) {
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    std::optional<RunOptions> options = parse(arguments);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    Result<core::Bundle> bundle = core::readBundle(options->bundlePath);
    if (!bundle) {
        std::cerr << "quorvik run: " << bundle.error().message << "\n";
        return 1;
    }
    return launch(*bundle, launchRequests(options->opened, *bundle), options->headless);
}

}  // namespace quorvik::app
