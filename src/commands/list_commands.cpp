#include "commands/list_commands.h"

#include <memory>

#include "commands/list_operations.h"
#include "core/events/command_values.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

std::optional<ScriptValue> handleStoredList(core::NamedValueStore& store, const ScriptList& items,
                                            RegexCache& regexes) {
    if (items.size() < 3) return std::nullopt;
    // Names and keys given as other values than texts name what their description does.
    core::ValueTable& table = store.table(description(items[0]));
    const std::string key = description(items[1]);
    ScriptList list;
    if (const ScriptValue* stored = table.find(key)) {
        if (!stored->list()) return std::nullopt;
        list = *stored->list();
    }
    std::optional<ScriptValue> result = handleList(
        list, description(items[2]), ListArguments(std::span(items).subspan(3)), regexes);
    table.set(key, ScriptValue::ofList(std::move(list)));
    return result ? std::move(result) : ScriptValue::missingValue();
}

std::optional<ScriptValue> handlePassedList(const ScriptList& items, RegexCache& regexes) {
    if (items.size() < 2) return std::nullopt;
    const ScriptList* given = items[0].list();
    if (!given) return ScriptValue::missingValue();
    ScriptList list = *given;
    std::optional<ScriptValue> result = handleList(
        list, description(items[1]), ListArguments(std::span(items).subspan(2)), regexes);
    return ScriptValue::ofList({ScriptValue::ofList(std::move(list)),
                                result ? std::move(*result) : ScriptValue::missingValue()});
}

void addListCommands(core::CommandOperations& operations, core::NamedValueStore& store) {
    auto regexes = std::make_shared<RegexCache>();
    operations["handleAppleEvent_DictHandleList"] = [&store, regexes](const AppleEvent& event,
                                                                      AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, handleStoredList(store, *items, *regexes));
    };
    operations["handleAppleEvent_ListHandle"] = [regexes](const AppleEvent& event,
                                                          AppleEvent& reply) {
        if (const auto items = core::directItems(event))
            core::answer(reply, handlePassedList(*items, *regexes));
    };
}

}  // namespace quorvik::commands
