// The filter of the log: a text that a signal's name must contain, in any case of its
// letters. Names on the bus are ASCII, so the letters compared are ASCII ones.
#pragma once

#include <string_view>

namespace quorvik::vorlane {

// Whether `name` contains `filter`, ignoring the case of ASCII letters; an empty filter
// lets every name through.
bool nameMatchesFilter(std::string_view name, std::string_view filter);

}  // namespace quorvik::vorlane
