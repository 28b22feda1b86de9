// Script files: a script's source text, and after it, once the program has stored the
// script, a block with its state (its properties and globals). The block is a comment of
// the language, so a stored file still reads, edits and compiles as the plain source:
//
//   <the source text, as written>
//   (*@quorvik-state 1 fnv1a64=<16 hex digits>
//   <the state as a flattened descriptor, in base64 lines>
//   *)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/descriptor/descriptor.h"
#include "script/engine/script.h"

namespace quorvik::script {

// A script file's text taken apart: the source, and the state block when there is one
// (from its first line to its closing "*)").
struct ScriptFileText {
    std::string_view source;
    std::optional<std::string_view> stateBlock;
};
ScriptFileText splitScriptFile(std::string_view text);

// The text of a stored script file: the source verbatim, then the state block.
Result<std::string> composeScriptFile(std::string_view source, const Descriptor& state);

// The state a block holds; an error when it is damaged (a wrong header, bad base64, a
// checksum that does not match, bytes that are no descriptor).
Result<Descriptor> readStateBlock(std::string_view block);

// Loads a script file: none when it is missing or unreadable; a compile error as the
// script's error. A state block is restored after compiling; a damaged one is passed over
// (the script keeps its initial values) with one line to the host's log.
std::optional<ScriptResult<std::shared_ptr<Script>>> loadScriptFile(const std::string& path,
                                                                    ScriptHost& host);

// Stores a script with its current state into a file, atomically: the new text goes to a
// temporary file in the same folder, is flushed to the disk, and replaces the file in one
// rename, so that a failure at any point leaves the old file whole. The file keeps its
// permissions.
Result<void> storeScriptFile(const Script& script, const std::string& path);

}  // namespace quorvik::script
