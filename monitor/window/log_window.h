// Vorlane's window: a filter box, a line on what the monitor cannot see of the bus, and the
// log, a read-only text view in a monospace font at 13 points that scrolls to its end as
// entries come. The window keeps every entry it is given, so that a new filter shows the
// earlier entries that match it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "monitor/log/log_entry.h"

namespace quorvik::vorlane {

class LogWindow {
  public:
    // Opens the display (GTK's); fails, saying so, when there is none.
    static Result<void> openDisplay();

    // Builds the window, hidden. `onClosed` runs when the user closes it.
    LogWindow(const std::string& title, const std::string& note, std::function<void()> onClosed);
    ~LogWindow();
    LogWindow(const LogWindow&) = delete;
    LogWindow& operator=(const LogWindow&) = delete;

    void show();

    // Keeps the entry, and shows it at the end of the log when its name matches the filter.
    void append(const LogEntry& entry);

    // Puts the text in the filter box; the log then shows the entries whose name contains
    // it (any case), in the order they came.
    void setFilter(std::string_view filter);

    // What the log shows.
    std::string visibleText() const;

  private:
    struct Widgets;
    struct KeptEntry {
        std::string name;
        std::string text;
    };

    void filterChanged();
    void insertAtEnd(const std::string& text);

    std::function<void()> onClosed_;
    std::vector<KeptEntry> entries_;
    std::string filter_;
    std::unique_ptr<Widgets> widgets_;
};

}  // namespace quorvik::vorlane
