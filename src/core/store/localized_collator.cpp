#include "core/store/localized_collator.h"

#include <string_view>

#include <unicode/locid.h>

namespace quorvik::core {

std::unique_ptr<icu::Collator> localizedCollator(bool numeric) {
    const icu::Locale& user = icu::Locale::getDefault();
    const icu::Locale& language =
        std::string_view(user.getVariant()) == "POSIX" ? icu::Locale::getRoot() : user;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(language, status));
    if (U_FAILURE(status) || !collator) return nullptr;
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, status);
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

}  // namespace quorvik::core
