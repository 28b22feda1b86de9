// The path command ('Text'/'Path'): {operation, path, argument} gives the script path
// arithmetic (elements, extensions, joining, the tilde, links) and file operations (tests,
// move, copy, remove, folder creation and listing, the trash, duplicates, custom icons).
#pragma once

#include <optional>
#include <string_view>

#include "core/events/command_event_table.h"
#include "core/value/script_value.h"
#include "platform/file_manager.h"

namespace quorvik::commands {

// The answer to the command's items: none for fewer than two; otherwise the answer of the
// operation the first item names (in any letter case) for the path in the second item and
// the argument in the third (empty text when there is none). Path arithmetic answers text;
// tests and file operations answer the integers 1 and 0; "stringsbyappendingpaths" and
// "contentsofdirectory" answer lists; "movetotrash" and "duplicate" hand the path, or a list
// of paths, to the file manager and answer missing value. File operations take a leading
// "~" as the home folder. A path or argument of the wrong kind (texts are wanted; numbers
// are read as their text) and an unknown operation answer missing value.
std::optional<ScriptValue> textPath(const ScriptList& items, platform::FileManager& fileManager);

// Whether the operation (in any letter case) changes files: move, copy, remove, create a
// folder, move to the trash, duplicate, set an icon.
bool pathOperationChangesFiles(std::string_view operation);

// Offers handleAppleEvent_textPath; the file manager must outlive the operations.
void addPathCommands(core::CommandOperations& operations, platform::FileManager& fileManager);

}  // namespace quorvik::commands
