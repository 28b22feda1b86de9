// Which signals the log shows: a signal whose key (notificationKey) is new is always shown
// and its key recorded; one whose key was seen before is shown again only while the option
// "dontPrintSameNotification" is off. The keys last for the run and start empty at each
// launch.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>

namespace quorvik::vorlane {

class SeenKeys {
  public:
    // Whether the signal with the key is shown. The option is asked for only when the key
    // was seen before, at that moment, so a change to it takes effect at the next signal.
    bool shouldShow(const std::string& key, const std::function<bool()>& dontPrintSame);

  private:
    std::unordered_set<std::string> keys_;
};

}  // namespace quorvik::vorlane
