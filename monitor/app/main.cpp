// vorlane: lists every signal on the session bus (or the system bus), in a window or on
// standard output, so that a script author finds the names to subscribe to.
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "monitor/app/options.h"
#include "monitor/app/signal_watch.h"
#include "monitor/bus/bus_coverage.h"
#include "monitor/log/name_filter.h"
#include "monitor/window/log_window.h"

namespace quorvik::vorlane {
namespace {

int reportError(const std::string& message) {
    std::fprintf(stderr, "vorlane: %s\n", message.c_str());
    return 1;
}

// --print: each entry that passes the filter, flushed at once so that a reader of a pipe
// sees it as it comes; what the monitor cannot see goes to standard error first.
int runPrinting(const Options& options) {
    Result<std::unique_ptr<SignalWatch>> watch =
        SignalWatch::start(options, [&options](const LogEntry& entry) {
            if (!nameMatchesFilter(entry.name, options.filter)) return;
            const std::string text = entry.text();
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        });
    if (!watch) return reportError(watch.error().message);
    std::fprintf(stderr, "vorlane: %s\n",
                 coverageNote((*watch)->bus(), (*watch)->coverage()).c_str());
    return (*watch)->run();
}

int runInWindow(const Options& options) {
    if (Result<void> display = LogWindow::openDisplay(); !display) {
        return reportError(display.error().message);
    }
    // Signals arrive only once the loop turns, by which time the window exists.
    std::unique_ptr<LogWindow> window;
    Result<std::unique_ptr<SignalWatch>> watch =
        SignalWatch::start(options, [&window](const LogEntry& entry) {
            if (window) window->append(entry);
        });
    if (!watch) return reportError(watch.error().message);
    SignalWatch& watching = **watch;
    const char* title =
        watching.bus() == BusKind::system ? "Vorlane: system bus" : "Vorlane: session bus";
    window = std::make_unique<LogWindow>(title, coverageNote(watching.bus(), watching.coverage()),
                                         [&watching] { watching.quit(); });
    window->setFilter(options.filter);
    window->show();
    const int status = watching.run();
    window.reset();
    return status;
}

}  // namespace
}  // namespace quorvik::vorlane

int main(int argc, char** argv) {
    using namespace quorvik::vorlane;
    const quorvik::Result<Options> options =
        parseOptions(std::span<const char* const>(argv + 1, size_t(argc > 0 ? argc - 1 : 0)));
    if (!options) {
        std::fprintf(stderr, "vorlane: %s\nTry 'vorlane --help'.\n",
                     options.error().message.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    return options->print ? runPrinting(*options) : runInWindow(*options);
}
