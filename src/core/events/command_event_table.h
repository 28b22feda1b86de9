// The program's command events in the order they are registered at start-up: each row a
// pair of codes and the name of the operation that serves it. A command family offers its
// operations by name; registration walks the rows and binds each row whose operation is
// offered, so every family's commands take their places in the one order.
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>

#include "core/base/four_char_code.h"
#include "core/events/command_event_manager.h"

namespace quorvik::core {

struct CommandEventRow {
    FourCharCode eventClass;
    FourCharCode eventID;
    std::string_view operationName;
};

// All rows, in registration order. Two pairs of rows share an operation (the run-handler
// and handle-result commands answer under two classes each).
std::span<const CommandEventRow> commandEventTable();

// The operation registered under the setMedia row: that row exists so that its events are
// answered (with an empty reply), but nothing is done for them.
inline constexpr std::string_view kOperationWithoutWork = "handleAppleEvent_setMedia";

// Operations offered by the command families, keyed by operation name.
using CommandOperations = std::unordered_map<std::string_view, CommandOperation>;

// Registers, in table order, every row whose operation is offered, and the row without
// work. Rows of families that offer nothing stay unregistered, so their events fail as
// unhandled.
void registerCommandEvents(CommandEventManager& manager, const CommandOperations& operations);

}  // namespace quorvik::core
