// Builders that keep tables of script values short in tests.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "core/value/script_value.h"

namespace quorvik::testing {

inline ScriptValue text(std::string utf8) {
    return ScriptValue::ofText(std::move(utf8));
}
inline ScriptValue integer(int32_t value) {
    return ScriptValue::ofInteger(value);
}
inline ScriptValue real(double value) {
    return ScriptValue::ofReal(value);
}
inline ScriptValue missing() {
    return ScriptValue::missingValue();
}
inline ScriptValue list(std::initializer_list<ScriptValue> items) {
    return ScriptValue::ofList(ScriptList(items));
}
// A list of texts.
inline ScriptValue texts(std::initializer_list<const char*> items) {
    ScriptList values;
    for (const char* item : items)
        values.push_back(text(item));
    return ScriptValue::ofList(std::move(values));
}
// A record of text labels, and the same as a value.
inline ScriptRecord labelled(std::initializer_list<std::pair<std::string, ScriptValue>> fields) {
    ScriptRecord record;
    for (const auto& [label, value] : fields)
        record.set(label, value);
    return record;
}
inline ScriptValue record(std::initializer_list<std::pair<std::string, ScriptValue>> fields) {
    return ScriptValue::ofRecord(labelled(fields));
}

}  // namespace quorvik::testing
