#include "core/descriptor/unit_types.h"

#include <array>
#include <numeric>

namespace quorvik::units {

namespace {

#define QUORVIK_UNIT_ROW(name, code, category, numerator, denominator, shift)                     \
    UnitType{name, FourCharCode::fromChars(code), UnitCategory::category, numerator, denominator, \
             shift},

constexpr std::array kUnitTypes = {QUORVIK_UNIT_TYPES(QUORVIK_UNIT_ROW)};

#undef QUORVIK_UNIT_ROW

}  // namespace

std::span<const UnitType> unitTypes() {
    return kUnitTypes;
}

const UnitType* findUnitType(FourCharCode code) {
    for (const UnitType& unit : kUnitTypes) {
        if (unit.code == code) return &unit;
    }
    return nullptr;
}

std::optional<double> convertMeasure(double value, const UnitType& from, const UnitType& to) {
    if (from.category != to.category) return std::nullopt;
    // The factor from/to as one reduced fraction, so that exact ratios (inches to
    // centimetres is 127/50, square yards to square feet is 9) are applied in one step.
    const uint64_t numerators = std::gcd(from.numerator, to.numerator);
    const uint64_t denominators = std::gcd(from.denominator, to.denominator);
    const long double numerator = static_cast<long double>(from.numerator / numerators) *
                                  static_cast<long double>(to.denominator / denominators);
    const long double denominator = static_cast<long double>(from.denominator / denominators) *
                                    static_cast<long double>(to.numerator / numerators);
    const long double converted =
        (static_cast<long double>(value) + from.shift) * numerator / denominator - to.shift;
    return static_cast<double>(converted);
}

}  // namespace quorvik::units
