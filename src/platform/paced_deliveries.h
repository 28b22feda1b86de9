// Work that may arrive faster than it can run, such as the script's handler for each signal
// of a flood on the bus. It waits in a queue and runs one piece per turn of the main loop, at
// idle priority, so that whatever else the loop serves (timers, menus, calls on the bus,
// drawing) goes first and a flood never holds the loop. The queue is bounded: once full, the
// oldest piece waiting is dropped for the newest, since of news the latest matters most, and
// how many were dropped is told once the queue has run dry.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

namespace quorvik::platform {

class PacedDeliveries {
  public:
    using Delivery = std::function<void()>;
    // Told the number of pieces dropped since it was last told.
    using DropReport = std::function<void(size_t dropped)>;

    // Runs its pieces on GLib's default main context.
    PacedDeliveries(size_t mostWaiting, DropReport reportDrops);
    // Drops what waits; a piece may destroy its queue while it runs.
    ~PacedDeliveries();
    PacedDeliveries(const PacedDeliveries&) = delete;
    PacedDeliveries& operator=(const PacedDeliveries&) = delete;

    void push(Delivery delivery);
    size_t waiting() const;

  private:
    // Shared with the loop's source, so that it outlives a piece that destroys the queue.
    struct State;
    static int runNext(void* state);
    static void releaseState(void* state);

    std::shared_ptr<State> state_;
};

}  // namespace quorvik::platform
