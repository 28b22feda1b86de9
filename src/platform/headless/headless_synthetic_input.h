// The headless backend's synthetic input: each key, move and click is reported as a line
// ("key 56 down", "move 123 234", "click left press at 10 20 count 2 control"), and the
// pointer, modifier keys and buttons of the headless input state follow it, as they would on a
// desktop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/synthetic_input.h"

namespace quorvik::platform::headless {

class HeadlessInputState;

class HeadlessSyntheticInput final : public SyntheticInput {
  public:
    explicit HeadlessSyntheticInput(HeadlessInputState& state) : state_(state) {}

    void postKey(uint16_t virtualKeyCode, bool down) override;
    void movePointer(Point to) override;
    void postButton(const ButtonEvent& event) override;

    // Receives every line from now on; none drops them.
    void setReport(std::function<void(std::string_view line)> report) {
        report_ = std::move(report);
    }

  private:
    void reportLine(const std::string& line) const {
        if (report_) report_(line);
    }

    HeadlessInputState& state_;
    std::function<void(std::string_view)> report_;
};

}  // namespace quorvik::platform::headless
