// The main run loop: GLib's default main context, on which all of the program's logic
// runs. Other threads hand work to it and wait for it; timers fire on it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace quorvik::platform {

// A timer or a watch on the main loop; destroying or cancelling it removes it from the loop.
class Timer {
  public:
    Timer() = default;
    Timer(Timer&& other) noexcept;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() { cancel(); }

    void cancel();
    // Whether it will still fire: a one-shot timer stops being active once it fired.
    bool isActive() const;

  private:
    friend class MainLoop;
    struct State;
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // The loop's callbacks for a timer's source: fire it, and drop the source's hold on it.
    static int fireState(void* data);
    static int fireStateOnReadable(int fileDescriptor, unsigned condition, void* data);
    static void deleteState(void* data);
    std::shared_ptr<State> state_;
};

class MainLoop {
  public:
    // The thread that makes the loop is its main thread.
    MainLoop();
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Runs the work on the main thread and returns when it is done. On the main thread it
    // runs at once; from another thread it waits until the loop gets to it.
    void invokeAndWait(const std::function<void()>& work);

    // Queues the work to run on the main thread at the loop's next turn; any thread.
    void post(std::function<void()> work);

    // Fires after the interval on the main thread, once or every interval.
    [[nodiscard]] Timer addTimer(std::chrono::duration<double> interval, bool repeats,
                                 std::function<void()> fire);

    // Runs the handler on the main thread each time the process receives the signal
    // (SIGTERM, SIGINT, SIGHUP...), for as long as the returned handle lives.
    [[nodiscard]] Timer watchSignal(int signal, std::function<void()> handler);

    // Runs the handler on the main thread each time the file descriptor has something to
    // read (or has hung up), for as long as the returned handle lives. The handler reads;
    // the descriptor stays open.
    [[nodiscard]] Timer watchReadable(int fileDescriptor, std::function<void()> handler);

    // Runs the handler on the main thread with each line (without its line break) that
    // can be read from the file descriptor, then once with none at its end; for as long as
    // the returned handle lives. The descriptor stays open.
    [[nodiscard]] Timer watchLines(int fileDescriptor,
                                   std::function<void(std::optional<std::string> line)> handler);

    // Runs the loop until quit() is called.
    void run();
    void quit();

    // Turns the loop until the condition holds or the deadline passes; whether it holds.
    // Tests drive the loop with it.
    bool iterateUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = std::chrono::seconds(5));

  private:
    struct Loop;
    std::unique_ptr<Loop> loop_;
    std::thread::id mainThread_;
};

}  // namespace quorvik::platform
