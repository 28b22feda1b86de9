// The named value store's command events (class 'Dict'), in the order of registration.
#pragma once

#include "core/events/command_event_manager.h"
#include "core/store/named_value_store.h"

namespace quorvik::core {

// Registers Init, SetV, GetL, GetV, DelV, DelA, AKey and AVal on the store. Each reads its
// direct parameter as a list (Init reads nothing) and answers through the reply.
void registerStoreCommands(CommandEventManager& manager, NamedValueStore& store);

}  // namespace quorvik::core
