#include "commands/record_operations.h"

#include "commands/value_ordering.h"
#include "core/descriptor/text_encoding.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

RecordKey keyOf(const ScriptValue& value) {
    return RecordKey::label(description(value));
}

// A record's keys as texts; keyword keys, which scripts cannot name here, are left out.
ScriptList keysOf(const ScriptRecord& record) {
    ScriptList keys;
    for (const ScriptRecord::Entry& entry : record) {
        if (const std::string* label = entry.key.labelText())
            keys.push_back(ScriptValue::ofText(*label));
    }
    return keys;
}

// Sorted when the argument names an ordering; the plain one must be named too.
ScriptValue sortedWhenNamed(ScriptList items, const ScriptValue& ordering) {
    if (const std::optional<Comparison> comparison = comparisonNamed(description(ordering)))
        sortValues(items, *comparison);
    return ScriptValue::ofList(std::move(items));
}

}  // namespace

std::optional<ScriptValue> handleRecord(ScriptRecord& record, std::string_view operation,
                                        const ScriptValue& a1, const ScriptValue& a2) {
    const std::string name = text::toLowerCase(operation);
    if (name == "objectforkey") {
        const ScriptValue* value = record.find(keyOf(a1));
        return value ? *value : ScriptValue::missingValue();
    }
    if (name == "allkeysforobject") {
        ScriptList keys;
        for (const ScriptRecord::Entry& entry : record) {
            const std::string* label = entry.key.labelText();
            if (label && valuesEqual(entry.value, a1)) keys.push_back(ScriptValue::ofText(*label));
        }
        return ScriptValue::ofList(std::move(keys));
    }
    if (name == "setobjectforkey") {
        record.set(keyOf(a2), a1);
        return std::nullopt;
    }
    if (name == "removeobjectforkey") {
        record.erase(keyOf(a1));
        return std::nullopt;
    }
    if (name == "count") return ScriptValue::ofInteger(int32_t(record.size()));
    if (name == "setdict" || name == "setdictionary") {
        if (const ScriptRecord* content = expectedRecord(a1)) record = *content;
        return std::nullopt;
    }
    if (name == "removeallobjects") {
        record = ScriptRecord();
        return std::nullopt;
    }
    if (name == "removeobjectsforkeys") {
        if (const ScriptList* keys = a1.list()) {
            for (const ScriptValue& key : *keys)
                record.erase(keyOf(key));
        }
        return std::nullopt;
    }
    if (name == "allkeys") return sortedWhenNamed(keysOf(record), a1);
    if (name == "allvalues") {
        ScriptList values;
        for (const ScriptRecord::Entry& entry : record)
            values.push_back(entry.value);
        return sortedWhenNamed(std::move(values), a1);
    }
    if (name == "isequaltodictionary" || name == "isequaltorecord") {
        const ScriptRecord* other = expectedRecord(a1);
        return ScriptValue::ofInteger(
            other && valuesEqual(ScriptValue::ofRecord(record), ScriptValue::ofRecord(*other)) ? 1
                                                                                               : 0);
    }
    return std::nullopt;
}

}  // namespace quorvik::commands
