// The four orderings a script names when it lists the keys or values of a stored table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvik::core {

// Sorts texts ascending by a named ordering and answers true; answers false (and leaves the
// texts as they are) for any other name. The names, compared exactly:
//   "compare"                           code point order: upper case before lower case
//   "caseInsensitiveCompare"            code point order of the case-folded texts
//   "localizedCaseInsensitiveCompare"   the user's language's collation, ignoring case
//   "localizedStandardCompare"          the same, with runs of digits compared as numbers
//                                       ("item9" before "item10"), as file browsers sort
bool sortTexts(std::vector<std::string>& texts, std::string_view ordering);

// Whether the name is one of the four orderings.
bool isOrderingName(std::string_view name);

}  // namespace quorvik::core
