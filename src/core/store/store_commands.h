// The named value store's command events (class 'Dict').
#pragma once

#include "core/events/command_event_table.h"
#include "core/store/named_value_store.h"

namespace quorvik::core {

// Offers Init, SetV, GetL, GetV, DelV, DelA, AKey and AVal on the store. Each reads its
// direct parameter as a list (Init reads nothing) and answers through the reply.
void addStoreCommands(CommandOperations& operations, NamedValueStore& store);

}  // namespace quorvik::core
