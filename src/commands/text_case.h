// Case operations on text through ICU's Unicode case mapping in the root locale: the same
// answer on every machine, whatever the user's language (no dotless i for a Turkish user).
// Malformed UTF-8 is read with U+FFFD in place of each bad sequence.
#pragma once

#include <string>
#include <string_view>

namespace quorvik::commands {

// Full case mapping, so one character may become several ("ß" upper-cases to "SS").
std::string uppercaseString(std::string_view text);
std::string lowercaseString(std::string_view text);

// Every word with its first character in title case and the rest in lower case; words are
// the runs between white space (spaces, tabs, line ends), which is kept as it is. The first
// character is taken as it stands, so "'quoted" keeps its quote and a lower-case rest.
std::string capitalizedString(std::string_view text);

// Whether the text contains the part, compared after Unicode case folding ("STRASSE"
// contains "ß"). An empty part is never contained.
bool containsStringIgnoringCase(std::string_view text, std::string_view part);

}  // namespace quorvik::commands
