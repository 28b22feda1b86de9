// Equality and the named orderings of script values, as the list and record operations use
// them to search, de-duplicate, compare and sort.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/value/script_value.h"

namespace quorvik::commands {

// Values are equal when they are of the same kind and equal as values: texts when they hold
// the same characters (case-sensitive, no locale), numbers when their values are equal
// (integer 1 equals real 1.0), lists and records when all their members are equal. A text
// never equals a number.
bool valuesEqual(const ScriptValue& a, const ScriptValue& b);

// How texts are ordered. Numbers are always ordered by value.
enum class Comparison {
    Plain,                     // by character codes, upper case before lower case
    CaseInsensitive,           // by character codes of the case-folded texts
    LocalizedCaseInsensitive,  // by the user's language's collation, ignoring case
    LocalizedStandard,         // the same with digit runs compared as numbers ("file2" <
                               // "file10"), as file browsers sort
};

// The comparison a script names, compared exactly: "compare", "caseInsensitiveCompare",
// "localizedCaseInsensitiveCompare" or "localizedStandardCompare"; nothing for other names.
std::optional<Comparison> comparisonNamed(std::string_view name);

// Compares texts and numbers by one comparison. Setting up a collation costs far more than a
// comparison, so a sort makes one comparator for all its comparisons.
class ValueComparator {
  public:
    explicit ValueComparator(Comparison comparison);
    ValueComparator(ValueComparator&&) noexcept;
    ValueComparator& operator=(ValueComparator&&) noexcept;
    ~ValueComparator();

    // Negative when a orders before b, 0 when they order alike, positive after.
    int compareTexts(std::string_view a, std::string_view b) const;
    // Two texts, or two numbers; nothing for any other pair (and for NaN), which has no order.
    std::optional<int> compare(const ScriptValue& a, const ScriptValue& b) const;

  private:
    struct Collation;

    Comparison comparison_;
    std::unique_ptr<Collation> collation_;  // for the localized comparisons
};

// Sorts ascending; items that order alike keep their order. When some items cannot be
// ordered against each other (a text beside a number, a list), the items stay as they are
// and the answer is false.
bool sortValues(ScriptList& items, Comparison comparison);

}  // namespace quorvik::commands
