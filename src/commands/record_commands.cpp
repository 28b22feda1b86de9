#include "commands/record_commands.h"

#include "commands/record_operations.h"
#include "commands/value_ordering.h"
#include "core/descriptor/text_encoding.h"
#include "core/events/command_values.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

// The item at the position, or the empty text when there is none.
ScriptValue argumentAt(const ScriptList& items, size_t position) {
    return position < items.size() ? items[position] : ScriptValue::ofText("");
}

}  // namespace

std::optional<ScriptValue> handleStoredRecord(core::NamedValueStore& store,
                                              const ScriptList& items) {
    if (items.size() < 3) return std::nullopt;
    core::ValueTable& table = store.table(description(items[0]));
    const std::string key = description(items[1]);
    ScriptRecord record;
    if (const ScriptValue* stored = table.find(key)) {
        const ScriptRecord* storedRecord = expectedRecord(*stored);
        if (!storedRecord) return std::nullopt;
        record = *storedRecord;
    }
    std::optional<ScriptValue> result =
        handleRecord(record, description(items[2]), argumentAt(items, 3), argumentAt(items, 4));
    table.set(key, ScriptValue::ofRecord(std::move(record)));
    return result ? std::move(result) : ScriptValue::missingValue();
}

std::optional<ScriptValue> handlePassedRecord(const ScriptList& items) {
    if (items.size() < 2) return std::nullopt;
    const ScriptRecord* given = expectedRecord(items[0]);
    if (!given) return ScriptValue::missingValue();
    ScriptRecord record = *given;
    std::optional<ScriptValue> result =
        handleRecord(record, description(items[1]), argumentAt(items, 2), argumentAt(items, 3));
    return ScriptValue::ofList({ScriptValue::ofRecord(std::move(record)),
                                result ? std::move(*result) : ScriptValue::missingValue()});
}

std::optional<ScriptValue> handleStoredText(core::NamedValueStore& store, const ScriptList& items) {
    if (items.size() < 3) return std::nullopt;
    core::ValueTable& table = store.table(description(items[0]));
    const std::string key = description(items[1]);
    const std::string operation = text::toLowerCase(description(items[2]));
    std::string stored;
    if (const ScriptValue* value = table.find(key)) {
        if (!value->text()) return ScriptValue::missingValue();
        stored = *value->text();
    }
    const std::string a1 = description(argumentAt(items, 3));
    if (operation == "append") {
        const ScriptValue appended = ScriptValue::ofText(stored + a1);
        table.set(key, appended);
        return appended;
    }
    if (operation == "compare") {
        const Comparison comparison =
            comparisonNamed(description(argumentAt(items, 4))).value_or(Comparison::Plain);
        const int order = ValueComparator(comparison).compareTexts(stored, a1);
        return ScriptValue::ofInteger((order > 0) - (order < 0));
    }
    return ScriptValue::missingValue();
}

void addRecordCommands(core::CommandOperations& operations, core::NamedValueStore& store) {
    operations["handleAppleEvent_DictHandleDict"] = [&store](const AppleEvent& event,
                                                             AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, handleStoredRecord(store, *items));
    };
    operations["handleAppleEvent_DictHandle"] = [](const AppleEvent& event, AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, handlePassedRecord(*items));
    };
    operations["handleAppleEvent_DictHandleText"] = [&store](const AppleEvent& event,
                                                             AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, handleStoredText(store, *items));
    };
}

}  // namespace quorvik::commands
