// Vorlane's user defaults: a property list file like those the tray program keeps per
// bundle identifier, $XDG_CONFIG_HOME/quorvik/org.quorvik.Vorlane.plist, holding its one
// option, "dontPrintSameNotification" (a boolean, true when absent: show each signal once).
// Vorlane only reads the file; the user writes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvik::vorlane {

inline constexpr std::string_view kVorlaneIdentifier = "org.quorvik.Vorlane";
inline constexpr std::string_view kDontPrintSameNotification = "dontPrintSameNotification";

class VorlaneDefaults {
  public:
    // Receives what is wrong with the file, once for each new problem.
    using Warn = std::function<void(std::string_view message)>;

    // Where the defaults are: under $XDG_CONFIG_HOME, else ~/.config.
    static std::string defaultPath();

    VorlaneDefaults(std::string path, Warn warn);

    // The option as the file holds it at this moment: a boolean, or a number (true when not
    // 0). True, the registered default, when the file is missing, unreadable or holds the
    // key as anything else. The file is read at each call: the log asks only for a signal
    // seen before, and a small file read costs little beside the signal itself, while a
    // cache keyed on the file's time could miss two writes within one tick of the clock.
    bool dontPrintSameNotification();

  private:
    void warnOnce(std::string message);

    std::string path_;
    Warn warn_;
    // The problem last reported, so that a broken file is reported once, not per signal.
    std::string lastProblem_;
};

}  // namespace quorvik::vorlane
