#include "core/store/store_commands.h"

#include "core/events/command_values.h"

namespace quorvik::core {

namespace {

// An operation that reads a list and may answer.
CommandOperation listOperation(
    NamedValueStore& store,
    std::optional<ScriptValue> (NamedValueStore::*operation)(const ScriptList&)) {
    return [&store, operation](const AppleEvent& event, AppleEvent& reply) {
        if (const auto items = directItems(event)) answer(reply, (store.*operation)(*items));
    };
}

// An operation that reads a list and answers nothing.
CommandOperation listCommand(NamedValueStore& store,
                             void (NamedValueStore::*operation)(const ScriptList&)) {
    return [&store, operation](const AppleEvent& event, AppleEvent&) {
        if (const auto items = directItems(event)) (store.*operation)(*items);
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
