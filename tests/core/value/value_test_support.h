// Builders that keep the value tests' tables short.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "../../support/script_values.h"
#include "core/descriptor/descriptor.h"
#include "core/value/script_value.h"

namespace quorvik::testing {

inline Descriptor listDesc(std::initializer_list<Descriptor> items) {
    Descriptor list = Descriptor::emptyList();
    for (const Descriptor& item : items)
        list.appendItem(item);
    return list;
}

// A record descriptor with the user fields label1, value1, label2, value2...
inline Descriptor userRecordDesc(std::initializer_list<std::pair<std::string, Descriptor>> fields) {
    Descriptor pairs = Descriptor::emptyList();
    for (const auto& [label, value] : fields) {
        pairs.appendItem(Descriptor::ofText(label));
        pairs.appendItem(value);
    }
    Descriptor record = Descriptor::emptyRecord();
    record.setField(desc::kKeyUserRecordFields, pairs);
    return record;
}

inline Descriptor keywordRecordDesc(
    std::initializer_list<std::pair<FourCharCode, Descriptor>> fields) {
    Descriptor record = Descriptor::emptyRecord();
    for (const auto& [keyword, value] : fields)
        record.setField(keyword, value);
    return record;
}

inline ScriptRecord coded(std::initializer_list<std::pair<FourCharCode, ScriptValue>> fields) {
    ScriptRecord record;
    for (const auto& [code, value] : fields)
        record.set(RecordKey::code(code), value);
    return record;
}

}  // namespace quorvik::testing
