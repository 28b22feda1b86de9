// Escaping of the five characters that HTML gives a meaning (& " ' < >), for texts that a
// script puts into a page or takes out of one.
#pragma once

#include <string>
#include <string_view>

namespace quorvik::commands {

// Each "&" as "&amp;" (first, so that the entities added after it stay single), then the
// double quote as "&quot;", "'" as "&#039;", "<" as "&lt;" and ">" as "&gt;".
std::string htmlSpecialchars(std::string_view text);

// The reverse, one level only: "&quot;", "&#039;", "&lt;", "&gt;", and last "&amp;", so
// "&amp;lt;" becomes "&lt;" and not "<". Other entities stay as written.
std::string decodeHtmlSpecialchars(std::string_view text);

}  // namespace quorvik::commands
