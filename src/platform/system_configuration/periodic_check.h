// Asks for a reading at a fixed interval, for a part of the system that may change without
// announcing it.
#pragma once

#include <chrono>
#include <functional>

#include "platform/main_loop.h"
#include "platform/system_configuration/dynamic_store.h"

namespace quorvik::platform::system_configuration {

class PeriodicCheck final : public ChangeSource {
  public:
    PeriodicCheck(MainLoop& loop, std::chrono::seconds interval, std::function<void()> changed)
        : timer_(loop.addTimer(interval, true, std::move(changed))) {}

  private:
    Timer timer_;
};

}  // namespace quorvik::platform::system_configuration
