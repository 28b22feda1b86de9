#include "monitor/app/signal_watch.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include <glib-unix.h>
#include <glib.h>

#include "monitor/bus/bus_monitor.h"
#include "monitor/log/seen_keys.h"
#include "monitor/log/vorlane_defaults.h"
#include "platform/glib_handles.h"

namespace quorvik::vorlane {

namespace {

struct MainLoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};
using MainLoopPointer = std::unique_ptr<GMainLoop, MainLoopUnref>;

void warn(std::string_view message) {
    std::fprintf(stderr, "vorlane: %.*s\n", int(message.size()), message.data());
}

}  // namespace

struct SignalWatch::State {
    State(const Options& options, Show showEntry)
        : bus(options.system ? BusKind::system : BusKind::session),
          all(options.all),
          show(std::move(showEntry)),
          defaults(VorlaneDefaults::defaultPath(), warn),
          loop(g_main_loop_new(nullptr, FALSE)),
          interrupt(g_unix_signal_add(SIGINT, &State::onStop, this)),
          terminate(g_unix_signal_add(SIGTERM, &State::onStop, this)) {}

    void signalSeen(const ObservedSignal& signal) {
        // --all: as if the option were off for this run, so every sighting shows.
        const bool shown = seen.shouldShow(notificationKey(signal), [this] {
            return !all && defaults.dontPrintSameNotification();
        });
        if (shown && show) show(logEntryFor(signal));
    }

    void busClosed(std::string_view why) {
        warn(busName(bus) + " closed the connection: " + std::string(why));
        status = 1;
        g_main_loop_quit(loop.get());
    }

    static gboolean onStop(gpointer self) {
        g_main_loop_quit(static_cast<State*>(self)->loop.get());
        return G_SOURCE_CONTINUE;  // the SourceId removes it
    }

    const BusKind bus;
    const bool all;
    const Show show;
    SeenKeys seen;
    VorlaneDefaults defaults;
    MainLoopPointer loop;
    platform::SourceId interrupt;
    platform::SourceId terminate;
    int status = 0;
    // Last, so released first: no signal arrives once the rest is gone.
    std::unique_ptr<BusMonitor> monitor;
};

Result<std::unique_ptr<SignalWatch>> SignalWatch::start(const Options& options, Show show) {
    auto state = std::make_unique<State>(options, std::move(show));
    State* watching = state.get();
    state->monitor = TRY(BusMonitor::start(
        state->bus, [watching](const ObservedSignal& signal) { watching->signalSeen(signal); },
        [watching](std::string_view why) { watching->busClosed(why); }));
    return std::unique_ptr<SignalWatch>(new SignalWatch(std::move(state)));
}

SignalWatch::SignalWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

SignalWatch::~SignalWatch() = default;

BusKind SignalWatch::bus() const {
    return state_->bus;
}

Coverage SignalWatch::coverage() const {
    return state_->monitor->coverage();
}

int SignalWatch::run() {
    g_main_loop_run(state_->loop.get());
    return state_->status;
}

void SignalWatch::quit() {
    g_main_loop_quit(state_->loop.get());
}

}  // namespace quorvik::vorlane
