#include "platform/paced_deliveries.h"

#include <utility>

#include <glib.h>

#include "platform/glib_handles.h"

namespace quorvik::platform {

struct PacedDeliveries::State {
    size_t mostWaiting;
    DropReport reportDrops;
    std::deque<Delivery> waiting;
    size_t dropped = 0;
    // The idle source while pieces wait; given back when the queue goes.
    SourceId source;
    bool closed = false;
};

PacedDeliveries::PacedDeliveries(size_t mostWaiting, DropReport reportDrops)
    : state_(std::make_shared<State>()) {
    state_->mostWaiting = mostWaiting > 0 ? mostWaiting : 1;
    state_->reportDrops = std::move(reportDrops);
}

PacedDeliveries::~PacedDeliveries() {
    state_->closed = true;
    state_->waiting.clear();
    state_->source.reset();
}

void PacedDeliveries::push(Delivery delivery) {
    State& state = *state_;
    if (state.waiting.size() == state.mostWaiting) {
        state.waiting.pop_front();
        ++state.dropped;
    }
    state.waiting.push_back(std::move(delivery));
    if (state.source) return;
    // Idle priority: every source of the default priority that is ready (timers, the
    // bus's messages, input) is served before the next piece runs.
    state.source = SourceId(g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &PacedDeliveries::runNext,
                                            new std::shared_ptr<State>(state_),
                                            &PacedDeliveries::releaseState));
}

size_t PacedDeliveries::waiting() const {
    return state_->waiting.size();
}

int PacedDeliveries::runNext(void* data) {
    // A hold of its own: the piece may destroy the queue, and with it the source's hold.
    const std::shared_ptr<State> state = *static_cast<std::shared_ptr<State>*>(data);
    if (!state->waiting.empty()) {
        const Delivery next = std::move(state->waiting.front());
        state->waiting.pop_front();
        next();
    }
    if (state->closed) return G_SOURCE_REMOVE;
    if (!state->waiting.empty()) return G_SOURCE_CONTINUE;
    // The source ends by returning; it is not given back twice.
    state->source.release();
    if (const size_t dropped = std::exchange(state->dropped, 0); dropped > 0 && state->reportDrops)
        state->reportDrops(dropped);
    return G_SOURCE_REMOVE;
}

void PacedDeliveries::releaseState(void* data) {
    delete static_cast<std::shared_ptr<State>*>(data);
}

}  // namespace quorvik::platform
