#include "menubar/screen_records.h"

#include "core/value/number_reading.h"

namespace quorvik::menubar {

namespace {

ScriptValue wholeNumber(double coordinate) {
    return ScriptValue::ofInteger(truncatedInt32(coordinate));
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
