// What the window and --print share: the bus monitor, the rule that shows a repeated signal
// once, and GLib's main loop, which runs until quit(), SIGINT or SIGTERM, or the bus going
// away.
#pragma once

#include <functional>
#include <memory>

#include "core/base/result.h"
#include "monitor/app/options.h"
#include "monitor/bus/bus_coverage.h"
#include "monitor/log/log_entry.h"

namespace quorvik::vorlane {

class SignalWatch {
  public:
    // Receives each signal to show, before the filter (the window keeps them all).
    using Show = std::function<void(const LogEntry& entry)>;

    // Connects to the bus the options name and starts watching; signals arrive once run()
    // turns the loop.
    static Result<std::unique_ptr<SignalWatch>> start(const Options& options, Show show);

    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    BusKind bus() const;
    Coverage coverage() const;

    // Turns the main loop until the watch ends: 0 after quit() or a signal to stop, 1 when
    // the bus went away.
    int run();
    void quit();

  private:
    struct State;

    explicit SignalWatch(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace quorvik::vorlane
