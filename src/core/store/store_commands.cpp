#include "core/store/store_commands.h"

#include "core/value/value_conversion.h"

namespace quorvik::core {

namespace {

// The direct parameter read as a list; nothing to work on when it has no list reading.
std::optional<ScriptList> itemsOf(const AppleEvent& event) {
    const Descriptor* input = event.directParameter();
    if (!input) return std::nullopt;
    return readAsList(*input);
}

void answer(AppleEvent& reply, const std::optional<ScriptValue>& value) {
    if (!value) return;
    if (auto sent = sendValue(*value)) reply.setDirectParameter(std::move(*sent));
}

// An operation that reads a list and may answer.
CommandOperation listOperation(
    NamedValueStore& store,
    std::optional<ScriptValue> (NamedValueStore::*operation)(const ScriptList&)) {
    return [&store, operation](const AppleEvent& event, AppleEvent& reply) {
        if (const auto items = itemsOf(event)) answer(reply, (store.*operation)(*items));
    };
}

// An operation that reads a list and answers nothing.
CommandOperation listCommand(NamedValueStore& store,
                             void (NamedValueStore::*operation)(const ScriptList&)) {
    return [&store, operation](const AppleEvent& event, AppleEvent&) {
        if (const auto items = itemsOf(event)) (store.*operation)(*items);
    };
}

}  // namespace

void addStoreCommands(CommandOperations& operations, NamedValueStore& store) {
    operations["handleAppleEvent_Dictinit"] = [&store](const AppleEvent&, AppleEvent&) {
        store.init();
    };
    operations["handleAppleEvent_DictsetValue"] = listCommand(store, &NamedValueStore::setValue);
    operations["handleAppleEvent_DictgetList"] = listOperation(store, &NamedValueStore::getList);
    operations["handleAppleEvent_DictgetValue"] = listOperation(store, &NamedValueStore::getValue);
    operations["handleAppleEvent_DictdeleteValue"] =
        listCommand(store, &NamedValueStore::deleteValue);
    operations["handleAppleEvent_DictdeleteAllValue"] =
        listCommand(store, &NamedValueStore::deleteAllValue);
    operations["handleAppleEvent_DictallKeys"] = listOperation(store, &NamedValueStore::allKeys);
    operations["handleAppleEvent_DictallValues"] =
        listOperation(store, &NamedValueStore::allValues);
}

}  // namespace quorvik::core
