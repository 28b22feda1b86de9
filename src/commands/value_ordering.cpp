#include "commands/value_ordering.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include "core/store/localized_collator.h"

namespace quorvik::commands {

struct ValueComparator::Collation {
    std::unique_ptr<icu::Collator> collator;
};

namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

// UTF-8 bytes order as their code points do.
int compareCodePoints(std::string_view a, std::string_view b) {
    return sign(a.compare(b));
}

std::string caseFolded(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    unicode.foldCase();
    std::string folded;
    unicode.toUTF8String(folded);
    return folded;
}

std::optional<int> compareNumbers(const Number& a, const Number& b) {
    if (!a.isReal() && !b.isReal()) {
        const int64_t x = a.asInt64(), y = b.asInt64();
        return (x > y) - (x < y);
    }
    const double x = a.asDouble(), y = b.asDouble();
    if (std::isnan(x) || std::isnan(y)) return std::nullopt;
    return (x > y) - (x < y);
}

}  // namespace

bool valuesEqual(const ScriptValue& a, const ScriptValue& b) {
    // ScriptValue's own equality is exactly this: kinds first, numbers by value, records
    // regardless of key order.
    return a == b;
}

std::optional<Comparison> comparisonNamed(std::string_view name) {
    if (name == "compare") return Comparison::Plain;
    if (name == "caseInsensitiveCompare") return Comparison::CaseInsensitive;
    if (name == "localizedCaseInsensitiveCompare") return Comparison::LocalizedCaseInsensitive;
    if (name == "localizedStandardCompare") return Comparison::LocalizedStandard;
    return std::nullopt;
}

ValueComparator::ValueComparator(Comparison comparison) : comparison_(comparison) {
    if (comparison == Comparison::LocalizedCaseInsensitive ||
        comparison == Comparison::LocalizedStandard) {
        collation_ = std::make_unique<Collation>(
            Collation{core::localizedCollator(comparison == Comparison::LocalizedStandard)});
    }
}

ValueComparator::ValueComparator(ValueComparator&&) noexcept = default;
ValueComparator& ValueComparator::operator=(ValueComparator&&) noexcept = default;
ValueComparator::~ValueComparator() = default;

int ValueComparator::compareTexts(std::string_view a, std::string_view b) const {
    switch (comparison_) {
        case Comparison::Plain:
            return compareCodePoints(a, b);
        case Comparison::CaseInsensitive:
            return compareCodePoints(caseFolded(a), caseFolded(b));
        case Comparison::LocalizedCaseInsensitive:
        case Comparison::LocalizedStandard:
            break;
    }
    // Without collation data the case-folded order is the nearest consistent one.
    if (!collation_->collator) return compareCodePoints(caseFolded(a), caseFolded(b));
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order =
        collation_->collator->compareUTF8(icu::StringPiece(a.data(), int32_t(a.size())),
                                          icu::StringPiece(b.data(), int32_t(b.size())), status);
    if (U_FAILURE(status)) return compareCodePoints(caseFolded(a), caseFolded(b));
    return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

std::optional<int> ValueComparator::compare(const ScriptValue& a, const ScriptValue& b) const {
    if (a.text() && b.text()) return compareTexts(*a.text(), *b.text());
    if (a.number() && b.number()) return compareNumbers(*a.number(), *b.number());
    return std::nullopt;
}

bool sortValues(ScriptList& items, Comparison comparison) {
    // Only all texts or all numbers (without NaN) have an order; checking first keeps the
    // comparison a strict weak ordering during the sort.
    const bool allTexts = std::all_of(items.begin(), items.end(),
                                      [](const ScriptValue& item) { return item.text(); });
    const bool allNumbers = std::all_of(items.begin(), items.end(), [](const ScriptValue& item) {
        return item.number() && !std::isnan(item.number()->asDouble());
    });
    if (!allTexts && !allNumbers) return false;
    if (allTexts && comparison == Comparison::CaseInsensitive) {
        // Folds each text once rather than in every comparison.
        std::vector<std::pair<std::string, ScriptValue>> keyed;
        keyed.reserve(items.size());
        for (ScriptValue& item : items)
            keyed.emplace_back(caseFolded(*item.text()), std::move(item));
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = std::move(keyed[i].second);
        return true;
    }
    const ValueComparator comparator(comparison);
    std::stable_sort(items.begin(), items.end(), [&](const ScriptValue& a, const ScriptValue& b) {
        return comparator.compare(a, b).value_or(0) < 0;
    });
    return true;
}

}  // namespace quorvik::commands
