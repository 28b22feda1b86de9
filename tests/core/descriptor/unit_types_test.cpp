#include "core/descriptor/unit_types.h"

#include <optional>

#include <gtest/gtest.h>

#include "core/descriptor/standard_terms.h"

namespace quorvik::units {
namespace {

const UnitType& unit(const char* code) {
    const UnitType* found = findUnitType(FourCharCode::fromChars(code));
    EXPECT_NE(found, nullptr) << code;
    static const UnitType kNone{};
    return found ? *found : kNone;
}

TEST(UnitTypes, ConvertWithinACategory) {
    struct Case {
        const char* name;
        double value;
        const char* from;
        const char* to;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"inches to centimetres in one exact step", 12, "inch", "cmtr", 30.48},
        {"metres to feet", 5, "metr", "feet", 5 / 0.3048},
        {"feet to metres", 1, "feet", "metr", 0.3048},
        {"miles to kilometres", 1, "mile", "kmtr", 1.609344},
        {"yards to inches", 1, "yard", "inch", 36.0},
        {"feet to yards", 3, "feet", "yard", 1.0},
        {"square yards to square feet", 2, "sqyd", "sqft", 18.0},
        {"square miles to square kilometres", 1, "sqmi", "sqkm", 2.589988110336},
        {"cubic yards to cubic feet", 1, "cyrd", "cfet", 27.0},
        {"cubic inches to cubic centimetres", 1, "cuin", "ccmt", 16.387064},
        {"gallons to quarts", 1, "galn", "qrts", 4.0},
        {"gallons to litres", 1, "galn", "litr", 3.785411784},
        {"pounds to ounces", 1, "lbs ", "ozs ", 16.0},
        {"ounces to grams", 16, "ozs ", "gram", 453.59237},
        {"Celsius to Fahrenheit", 100, "degc", "degf", 212.0},
        {"Fahrenheit to Celsius", 212, "degf", "degc", 100.0},
        {"minus forty is both", -40, "degf", "degc", -40.0},
        {"Celsius to Kelvin", 0, "degc", "degk", 273.15},
        {"Kelvin to Celsius", 300, "degk", "degc", 26.85},
        {"freezing Fahrenheit to Kelvin", 32, "degf", "degk", 273.15},
        {"same unit", 2.5, "feet", "feet", 2.5},
        {"length to weight", 5, "metr", "lbs ", std::nullopt},
        {"area to cubic volume", 5, "sqrm", "cmet", std::nullopt},
        {"liquid to cubic volume", 1, "litr", "cmet", std::nullopt},
        {"area to temperature", 5, "sqrm", "degc", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(convertMeasure(row.value, unit(row.from), unit(row.to)), row.expected);
    }
}

TEST(UnitTypes, EveryUnitIsAClassTermShownByItsFirstSpelling) {
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"centimeters", "cmtr"},     {"centimetres", "cmtr"}, {"metres", "metr"},
        {"litres", "litr"},          {"square feet", "sqft"}, {"cubic metres", "cmet"},
        {"ounces", "ozs "},          {"pounds", "lbs "},      {"degrees Kelvin", "degk"},
        {"DEGREES celsius", "degc"},
    };
    for (const auto& row : cases) {
        const terms::StandardTerm* term = terms::findByName(row.name, terms::TermKind::Class);
        ASSERT_NE(term, nullptr) << row.name;
        EXPECT_EQ(term->code, FourCharCode::fromChars(row.code)) << row.name;
    }
    EXPECT_EQ(terms::constantSourceText(FourCharCode::fromChars("metr")), "meters");
    EXPECT_EQ(terms::constantSourceText(FourCharCode::fromChars("litr")), "liters");
    EXPECT_EQ(findUnitType(FourCharCode::fromChars("long")), nullptr);
    EXPECT_EQ(terms::findByName("degrees", terms::TermKind::Class), nullptr);
}

}  // namespace
}  // namespace quorvik::units
