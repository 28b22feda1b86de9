#include "monitor/log/seen_keys.h"

namespace quorvik::vorlane {

bool SeenKeys::shouldShow(const std::string& key, const std::function<bool()>& dontPrintSame) {
    const bool firstSight = keys_.insert(key).second;
    return firstSight || !dontPrintSame();
}

}  // namespace quorvik::vorlane
