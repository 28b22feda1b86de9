// Synthetic input where the session takes none, or takes it only in part (XTest in a
// Wayland session reaches X11 windows only): the first use says so once in the log, then
// each event goes to the inner input, when there is one, or nowhere.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/synthetic_input.h"

namespace quorvik::platform {

class NoticedSyntheticInput final : public SyntheticInput {
  public:
    // `inner` may be none: then nothing is posted.
    NoticedSyntheticInput(std::unique_ptr<SyntheticInput> inner, std::string notice,
                          std::function<void(std::string_view)> log)
        : inner_(std::move(inner)), notice_(std::move(notice)), log_(std::move(log)) {}

    void postKey(uint16_t virtualKeyCode, bool down) override {
        tellOnce();
        if (inner_) inner_->postKey(virtualKeyCode, down);
    }
    void movePointer(Point to) override {
        tellOnce();
        if (inner_) inner_->movePointer(to);
    }
    void postButton(const ButtonEvent& event) override {
        tellOnce();
        if (inner_) inner_->postButton(event);
    }

  private:
    void tellOnce() {
        if (!told_ && log_) log_(notice_);
        told_ = true;
    }

    std::unique_ptr<SyntheticInput> inner_;
    std::string notice_;
    std::function<void(std::string_view)> log_;
    bool told_ = false;
};

}  // namespace quorvik::platform
