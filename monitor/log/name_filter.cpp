#include "monitor/log/name_filter.h"

#include <algorithm>

#include "core/base/ascii.h"

namespace quorvik::vorlane {

bool nameMatchesFilter(std::string_view name, std::string_view filter) {
    if (filter.empty()) return true;
    const auto sameLetter = [](char a, char b) { return asciiLower(a) == asciiLower(b); };
    return std::search(name.begin(), name.end(), filter.begin(), filter.end(), sameLetter) !=
           name.end();
}

}  // namespace quorvik::vorlane
