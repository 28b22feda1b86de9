// The collation of the user's language for the orderings scripts name
// ("localizedCaseInsensitiveCompare", "localizedStandardCompare"): secondary strength, so
// case is ignored but accents are not, and optionally runs of digits compared as numbers.
#pragma once

#include <memory>

#include <unicode/coll.h>

namespace quorvik::core {

// Nothing when ICU's collation data cannot be loaded. The C locale, which ICU reads as
// en_US_POSIX and whose collation puts every upper-case letter before every lower-case one,
// is served by the root collation instead.
std::unique_ptr<icu::Collator> localizedCollator(bool numeric);

}  // namespace quorvik::core
