// The regular-expression commands: 'Text'/'Regx' takes {operation, pattern, subject[, extra]}
// and 'Text'/'RE__' {operation, subject, pattern[, extra]}; otherwise they are the same.
//
// Operations (any letter case), with the extra item:
//   "ismatched", "ismatchedbyregex"              1 when the pattern matches anywhere, else 0
//   "matchedlist", "componentsmatchedbyregex"    the list of all matches
//   "capture", "stringbymatching"                the text of a group of the first match:
//                                                group 1 for no extra or the empty text, the
//                                                extra read as a number otherwise; for a list
//                                                of numbers, the list of their groups
//   "split", "componentsseparatedbyregex"        the pieces around the matches, see regexSplit
//   "replace",
//   "stringbyreplacingoccurrencesofregex"        the subject with the matches replaced by the
//                                                extra as a template
// Any other operation, a subject or pattern that is not a text, an invalid pattern and a
// capture that cannot be taken answer missing value.
#pragma once

#include <optional>

#include "commands/regex_operations.h"
#include "core/events/command_event_table.h"
#include "core/value/script_value.h"

namespace quorvik::commands {

enum class RegexArgumentOrder { PatternFirst, SubjectFirst };

// The answer to the command's items: none for fewer than three items.
std::optional<ScriptValue> regexCommand(const ScriptList& items, RegexArgumentOrder order,
                                        RegexCache& cache);

// Offers handleAppleEvent_regex and handleAppleEvent_re, which share one pattern cache.
void addRegexCommands(core::CommandOperations& operations);

}  // namespace quorvik::commands
