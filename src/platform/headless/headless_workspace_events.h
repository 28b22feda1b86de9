// Workspace events as whoever drives the headless backend reports them: nothing happens on
// a desktop that is not there, so only what is handed in is reported.
#pragma once

#include <utility>

#include "platform/workspace_events.h"

namespace quorvik::platform::headless {

class HeadlessWorkspaceEvents final : public WorkspaceEvents {
  public:
    void setHandler(Handler handler) override { handler_ = std::move(handler); }

    // Runs the handler with the event, as a desktop would; nothing without a handler.
    void report(const WorkspaceEvent& event) const {
        // A copy, so that a handler may replace or clear itself while it runs.
        const Handler handler = handler_;
        if (handler) handler(event);
    }

  private:
    Handler handler_;
};

}  // namespace quorvik::platform::headless
