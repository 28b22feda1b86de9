#include "core/store/text_sorting.h"

#include <algorithm>
#include <memory>

#include <unicode/unistr.h>

#include "core/store/localized_collator.h"

namespace quorvik::core {

namespace {

std::string folded(const std::string& text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    unicode.foldCase();
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

// Ties of the collation (texts that differ only in case) fall back to code point order,
// so that the result does not depend on the order the texts came in.
bool sortByCollation(std::vector<std::string>& texts, bool numeric) {
    const std::unique_ptr<icu::Collator> collator = localizedCollator(numeric);
    if (!collator) return false;
    std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
        UErrorCode error = U_ZERO_ERROR;
        const UCollationResult order = collator->compareUTF8(a, b, error);
        if (order != UCOL_EQUAL) return order == UCOL_LESS;
        return a < b;
    });
    return true;
}

}  // namespace

bool isOrderingName(std::string_view name) {
    return name == "compare" || name == "caseInsensitiveCompare" ||
           name == "localizedCaseInsensitiveCompare" || name == "localizedStandardCompare";
}

bool sortTexts(std::vector<std::string>& texts, std::string_view ordering) {
    if (ordering == "compare") {
        std::sort(texts.begin(), texts.end());  // UTF-8 bytes sort in code point order
        return true;
    }
    if (ordering == "caseInsensitiveCompare") {
        std::vector<std::pair<std::string, std::string>> keyed;  // folded text, text
        keyed.reserve(texts.size());
        for (std::string& text : texts)
            keyed.emplace_back(folded(text), std::move(text));
        std::sort(keyed.begin(), keyed.end());
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = std::move(keyed[i].second);
        return true;
    }
    if (ordering == "localizedCaseInsensitiveCompare") return sortByCollation(texts, false);
    if (ordering == "localizedStandardCompare") return sortByCollation(texts, true);
    return false;
}

}  // namespace quorvik::core
