#include "menubar/screen_records.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quorvik::menubar {

namespace {

// Truncates toward zero; a coordinate beyond the 32-bit range is clamped and NaN gives 0.
ScriptValue wholeNumber(double coordinate) {
    const int64_t truncated = Number::real(coordinate).asInt64();
    return ScriptValue::ofInteger(static_cast<int32_t>(std::clamp<int64_t>(
        truncated, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

ScriptRecord screenRecord(const platform::Screen& screen) {
    ScriptRecord record;
    record.set("width", wholeNumber(screen.frame.width));
    record.set("height", wholeNumber(screen.frame.height));
    record.set("x", wholeNumber(screen.frame.x));
    record.set("y", wholeNumber(screen.frame.y));
    record.set("visibleWidth", wholeNumber(screen.visibleFrame.width));
    record.set("visibleHeight", wholeNumber(screen.visibleFrame.height));
    record.set("visibleX", wholeNumber(screen.visibleFrame.x));
    record.set("visibleY", wholeNumber(screen.visibleFrame.y));
    return record;
}

}  // namespace

ScriptList allScreenDicArray(const std::vector<platform::Screen>& screens) {
    ScriptList records;
    records.reserve(screens.size());
    for (const platform::Screen& screen : screens)
        records.push_back(ScriptValue::ofRecord(screenRecord(screen)));
    return records;
}

}  // namespace quorvik::menubar
