#include "platform/main_loop.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include <glib-unix.h>
#include <glib.h>
#include <unistd.h>

namespace quorvik::platform {

namespace {

// Owns one reference to a GLib object of a C type.
struct MainLoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};

// Work handed to the main thread from any thread, run there in the order given. The queue's
// own mutex carries the hand-over, so that it orders the work's data for every tool that
// checks threads (GLib's locks are invisible to the thread sanitizer).
struct WorkQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> pending;
    GSource* source = nullptr;  // the idle source that will run what is pending, if attached

    ~WorkQueue() {
        std::lock_guard lock(mutex);
        if (source) g_source_destroy(source);
    }
};

gboolean runQueuedWork(gpointer data) {
    WorkQueue& queue = *static_cast<WorkQueue*>(data);
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(queue.mutex);
        work.swap(queue.pending);
        queue.source = nullptr;
    }
    for (const std::function<void()>& each : work)
        each();
    return G_SOURCE_REMOVE;
}

// Queues the work and makes sure an idle source on the context will run it.
void attachWork(GMainContext* context, WorkQueue& queue, std::function<void()> work) {
    std::lock_guard lock(queue.mutex);
    queue.pending.push_back(std::move(work));
    if (queue.source) return;
    queue.source = g_idle_source_new();
    g_source_set_priority(queue.source, G_PRIORITY_DEFAULT);
    g_source_set_callback(queue.source, runQueuedWork, &queue, nullptr);
    g_source_attach(queue.source, context);
    // The context holds the source until it has run or is destroyed.
    g_source_unref(queue.source);
}

guint millisecondsOf(std::chrono::duration<double> interval) {
    const double milliseconds = interval.count() * 1000.0;
    if (!(milliseconds > 0)) return 0;
    if (milliseconds >= double(G_MAXUINT)) return G_MAXUINT;
    return guint(milliseconds + 0.5);
}

}  // namespace

struct MainLoop::Loop {
    GMainContext* context = g_main_context_default();
    std::unique_ptr<GMainLoop, MainLoopUnref> loop{g_main_loop_new(context, FALSE)};
    WorkQueue work;
};

struct Timer::State {
    GSource* source = nullptr;  // one reference, held until the timer is cancelled
    std::function<void()> fire;
    bool repeats = false;
    bool active = true;

    ~State() {
        if (source) {
            g_source_destroy(source);
            g_source_unref(source);
        }
    }
};

gboolean Timer::fireState(gpointer data) {
    // The state stays alive while it fires, even when the callback drops its Timer.
    std::shared_ptr<Timer::State> state = *static_cast<std::shared_ptr<Timer::State>*>(data);
    if (!state->repeats) state->active = false;
    std::function<void()> fire = state->fire;
    fire();
    return state->repeats && state->active ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

gboolean Timer::fireStateOnReadable(gint, guint, gpointer data) {
    return fireState(data);
}

void Timer::deleteState(gpointer data) {
    delete static_cast<std::shared_ptr<Timer::State>*>(data);
}

Timer::Timer(Timer&& other) noexcept : state_(std::move(other.state_)) {}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Timer::cancel() {
    if (!state_) return;
    state_->active = false;
    if (state_->source) {
        g_source_destroy(state_->source);
        g_source_unref(state_->source);
        state_->source = nullptr;
    }
    state_.reset();
}

bool Timer::isActive() const {
    return state_ && state_->active;
}

MainLoop::MainLoop() : loop_(std::make_unique<Loop>()), mainThread_(std::this_thread::get_id()) {}

MainLoop::~MainLoop() = default;

void MainLoop::invokeAndWait(const std::function<void()>& work) {
    if (isMainThread()) {
        work();
        return;
    }
    struct Handoff {
        std::mutex mutex;
        std::condition_variable doneChanged;
        bool done = false;
    };
    auto handoff = std::make_shared<Handoff>();
    attachWork(loop_->context, loop_->work, [handoff, &work] {
        work();
        std::lock_guard lock(handoff->mutex);
        handoff->done = true;
        handoff->doneChanged.notify_all();
    });
    std::unique_lock lock(handoff->mutex);
    handoff->doneChanged.wait(lock, [&] { return handoff->done; });
}

void MainLoop::post(std::function<void()> work) {
    attachWork(loop_->context, loop_->work, std::move(work));
}

Timer MainLoop::addTimer(std::chrono::duration<double> interval, bool repeats,
                         std::function<void()> fire) {
    auto state = std::make_shared<Timer::State>();
    state->fire = std::move(fire);
    state->repeats = repeats;
    state->source = g_timeout_source_new(millisecondsOf(interval));
    g_source_set_callback(state->source, Timer::fireState, new std::shared_ptr<Timer::State>(state),
                          Timer::deleteState);
    g_source_attach(state->source, loop_->context);
    return Timer(std::move(state));
}

Timer MainLoop::watchSignal(int signal, std::function<void()> handler) {
    auto state = std::make_shared<Timer::State>();
    state->fire = std::move(handler);
    state->repeats = true;
    state->source = g_unix_signal_source_new(signal);
    g_source_set_callback(state->source, Timer::fireState, new std::shared_ptr<Timer::State>(state),
                          Timer::deleteState);
    g_source_attach(state->source, loop_->context);
    return Timer(std::move(state));
}

Timer MainLoop::watchReadable(int fileDescriptor, std::function<void()> handler) {
    auto state = std::make_shared<Timer::State>();
    state->fire = std::move(handler);
    state->repeats = true;
    state->source =
        g_unix_fd_source_new(fileDescriptor, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_callback(state->source, G_SOURCE_FUNC(Timer::fireStateOnReadable),
                          new std::shared_ptr<Timer::State>(state), Timer::deleteState);
    g_source_attach(state->source, loop_->context);
    return Timer(std::move(state));
}

namespace {

// Reads what is there and hands over each complete line; the rest waits for more.
struct LineWatch {
    int fileDescriptor;
    std::function<void(std::optional<std::string>)> handler;
    std::string pending;
};

gboolean readLines(gint fileDescriptor, GIOCondition, gpointer data) {
    // The watch stays alive while a handler runs, even when the handler drops it.
    const std::shared_ptr<LineWatch> keep = *static_cast<std::shared_ptr<LineWatch>*>(data);
    LineWatch& watch = *keep;
    char buffer[4096];
    const ssize_t count = ::read(fileDescriptor, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return G_SOURCE_CONTINUE;
    if (count <= 0) {
        if (!watch.pending.empty()) watch.handler(std::exchange(watch.pending, {}));
        watch.handler(std::nullopt);
        return G_SOURCE_REMOVE;
    }
    watch.pending.append(buffer, size_t(count));
    size_t lineEnd;
    while ((lineEnd = watch.pending.find('\n')) != std::string::npos) {
        std::string line = watch.pending.substr(0, lineEnd);
        watch.pending.erase(0, lineEnd + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        watch.handler(std::move(line));
    }
    return G_SOURCE_CONTINUE;
}

void deleteLineWatch(gpointer data) {
    delete static_cast<std::shared_ptr<LineWatch>*>(data);
}

}  // namespace

Timer MainLoop::watchLines(int fileDescriptor,
                           std::function<void(std::optional<std::string>)> handler) {
    auto state = std::make_shared<Timer::State>();
    auto watch = std::make_shared<LineWatch>();
    watch->fileDescriptor = fileDescriptor;
    watch->handler = std::move(handler);
    state->repeats = true;
    state->source =
        g_unix_fd_source_new(fileDescriptor, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_callback(state->source, G_SOURCE_FUNC(readLines),
                          new std::shared_ptr<LineWatch>(std::move(watch)), deleteLineWatch);
    g_source_attach(state->source, loop_->context);
    return Timer(std::move(state));
}

void MainLoop::run() {
    g_main_loop_run(loop_->loop.get());
}

void MainLoop::quit() {
    g_main_loop_quit(loop_->loop.get());
}

bool MainLoop::iterateUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // A short wake-up keeps a blocking iteration from outliving the deadline.
    Timer tick = addTimer(std::chrono::milliseconds(5), true, [] {});
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        g_main_context_iteration(loop_->context, TRUE);
    }
    return true;
}

}  // namespace quorvik::platform
