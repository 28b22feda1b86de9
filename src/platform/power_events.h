// The computer going to sleep and waking up again.
#pragma once

#include <functional>

namespace quorvik::platform {

enum class PowerEvent { willSleep, didWake };

class PowerEvents {
  public:
    virtual ~PowerEvents() = default;

    // The handler runs on the main thread with each event; an empty one stops the reports.
    virtual void setHandler(std::function<void(PowerEvent)> handler) = 0;
};

}  // namespace quorvik::platform
