// The unit type classes: measures of length, area, volume, weight and temperature that a
// number can be coerced to (`2 as feet`) and converted within its category
// (`(5 as meters) as feet`). The table is the one place that names them; the vocabulary's
// class terms and the conversions both read it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/base/four_char_code.h"

namespace quorvik::units {

// Measures convert only within their category.
enum class UnitCategory { Length, Area, CubicVolume, LiquidVolume, Weight, Temperature };

// X(name, code, category, numerator, denominator, shift): a measure v in the unit is
// (v + shift) * numerator / denominator in its category's base unit: metres, square metres,
// cubic metres, litres, kilograms, degrees Celsius. Factors are the exact definitions
// (1 inch = 2.54 cm, 1 foot = 0.3048 m, 1 yard = 0.9144 m, 1 mile = 1609.344 m, 1 pound =
// 0.45359237 kg, 1 ounce = 1/16 pound, 1 gallon = 3.785411784 l, 1 quart = 1/4 gallon), and
// squares and cubes of them. A code with two spellings has a row for each, the first one
// being how it shows.
// clang-format off
#define QUORVIK_UNIT_TYPES(X)                                                              \
    X("centimeters",        "cmtr", Length,       1,             100,           0)         \
    X("centimetres",        "cmtr", Length,       1,             100,           0)         \
    X("feet",               "feet", Length,       3048,          10000,         0)         \
    X("inches",             "inch", Length,       254,           10000,         0)         \
    X("kilometers",         "kmtr", Length,       1000,          1,             0)         \
    X("kilometres",         "kmtr", Length,       1000,          1,             0)         \
    X("meters",             "metr", Length,       1,             1,             0)         \
    X("metres",             "metr", Length,       1,             1,             0)         \
    X("miles",              "mile", Length,       1609344,       1000,          0)         \
    X("yards",              "yard", Length,       9144,          10000,         0)         \
    X("square feet",        "sqft", Area,         9290304,       100000000,     0)         \
    X("square kilometers",  "sqkm", Area,         1000000,       1,             0)         \
    X("square kilometres",  "sqkm", Area,         1000000,       1,             0)         \
    X("square meters",      "sqrm", Area,         1,             1,             0)         \
    X("square metres",      "sqrm", Area,         1,             1,             0)         \
    X("square miles",       "sqmi", Area,         2589988110336, 1000000,       0)         \
    X("square yards",       "sqyd", Area,         83612736,      100000000,     0)         \
    X("cubic centimeters",  "ccmt", CubicVolume,  1,             1000000,       0)         \
    X("cubic centimetres",  "ccmt", CubicVolume,  1,             1000000,       0)         \
    X("cubic feet",         "cfet", CubicVolume,  28316846592,   1000000000000, 0)         \
    X("cubic inches",       "cuin", CubicVolume,  16387064,      1000000000000, 0)         \
    X("cubic meters",       "cmet", CubicVolume,  1,             1,             0)         \
    X("cubic metres",       "cmet", CubicVolume,  1,             1,             0)         \
    X("cubic yards",        "cyrd", CubicVolume,  764554857984,  1000000000000, 0)         \
    X("gallons",            "galn", LiquidVolume, 3785411784,    1000000000,    0)         \
    X("liters",             "litr", LiquidVolume, 1,             1,             0)         \
    X("litres",             "litr", LiquidVolume, 1,             1,             0)         \
    X("quarts",             "qrts", LiquidVolume, 3785411784,    4000000000,    0)         \
    X("grams",              "gram", Weight,       1,             1000,          0)         \
    X("kilograms",          "kgrm", Weight,       1,             1,             0)         \
    X("ounces",             "ozs ", Weight,       45359237,      1600000000,    0)         \
    X("pounds",             "lbs ", Weight,       45359237,      100000000,     0)         \
    X("degrees Celsius",    "degc", Temperature,  1,             1,             0)         \
    X("degrees Fahrenheit", "degf", Temperature,  5,             9,             -32.0L)    \
    X("degrees Kelvin",     "degk", Temperature,  1,             1,             -273.15L)
// clang-format on

struct UnitType {
    std::string_view name;
    FourCharCode code;
    UnitCategory category;
    uint64_t numerator;
    uint64_t denominator;
    long double shift;
};

std::span<const UnitType> unitTypes();

// The unit type with the code, or nullptr when the code names none.
const UnitType* findUnitType(FourCharCode code);

// A measure in unit `from` expressed in unit `to`, rounded to the nearest double; nothing
// when the units are of different categories.
std::optional<double> convertMeasure(double value, const UnitType& from, const UnitType& to);

}  // namespace quorvik::units
