// A thread with a GLib main context of its own, for a test peer that must answer while the
// test's thread waits in a blocking call (a synchronous D-Bus call, say). The peer's objects
// are made, used and destroyed on the thread, through run(), so that their callbacks come to
// its context and nothing of theirs is touched from two threads.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include <glib.h>

namespace quorvik::platform::desktop::testing {

class PeerThread {
  public:
    PeerThread() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }
    ~PeerThread() {
        // From inside the loop, so that a quit cannot come before the loop runs.
        run([this] { g_main_loop_quit(loop_); });
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    PeerThread(const PeerThread&) = delete;
    PeerThread& operator=(const PeerThread&) = delete;

    // Runs the work on the thread and returns its result once it is done.
    template <typename Work>
    auto run(Work work) -> decltype(work()) {
        auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
        auto result = task->get_future();
        {
            // The queue's own mutex carries the work across, where the thread sanitizer sees
            // it (GLib's locks it does not).
            std::lock_guard lock(mutex_);
            pending_.push_back([task] { (*task)(); });
        }
        g_main_context_invoke(context_, &PeerThread::runPending, this);
        return result.get();
    }

  private:
    static gboolean runPending(gpointer self) {
        auto& thread = *static_cast<PeerThread*>(self);
        std::deque<std::function<void()>> work;
        {
            std::lock_guard lock(thread.mutex_);
            work.swap(thread.pending_);
        }
        for (const auto& each : work)
            each();
        return G_SOURCE_REMOVE;
    }

    GMainContext* context_;
    GMainLoop* loop_;
    std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    std::thread thread_;
};

}  // namespace quorvik::platform::desktop::testing
