#include "script/runtime/arithmetic.h"

#include <cmath>

#include <gtest/gtest.h>

#include "runtime_test_support.h"
#include "script/runtime/numeric.h"

namespace quorvik::script {
namespace {

using namespace testing_values;
using Op = ArithmeticOperator;

struct ArithmeticCase {
    const char* name;
    Op op;
    Value left;
    Value right;
    const char* expected;  // source form, or "error N: message"
};

void checkArithmetic(std::initializer_list<ArithmeticCase> cases) {
    const OperationContext context;
    for (const ArithmeticCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(arithmetic(row.op, row.left, row.right, context)), row.expected);
    }
}

TEST(Arithmetic, ResultClasses) {
    checkArithmetic({
        {"integer sum", Op::Add, integer(3), integer(4), "7"},
        {"texts are made numbers", Op::Add, textValue("3"), textValue("4"), "7"},
        {"a real operand makes a real", Op::Add, integer(1), real(1.5), "2.5"},
        {"whole real still real", Op::Multiply, integer(2), real(3.0), "6.0"},
        {"difference", Op::Subtract, integer(3), integer(10), "-7"},
        {"division is always real", Op::Divide, integer(6), integer(3), "2.0"},
        {"division", Op::Divide, integer(7), integer(2), "3.5"},
        {"div keeps the integral part", Op::IntegerDivide, integer(7), integer(2), "3"},
        {"div truncates toward zero", Op::IntegerDivide, integer(-7), integer(2), "-3"},
        {"div of reals is an integer", Op::IntegerDivide, real(7.5), integer(2), "3"},
        {"div of a small quotient", Op::IntegerDivide, integer(4), integer(5), "0"},
        {"floating-point artefact shows", Op::IntegerDivide, real(2.32 * 100.0), integer(1), "231"},
        {"mod", Op::Modulo, integer(10), integer(3), "1"},
        {"mod takes the dividend's sign", Op::Modulo, integer(-7), integer(3), "-1"},
        {"mod with a negative divisor", Op::Modulo, integer(7), integer(-3), "1"},
        {"mod of reals", Op::Modulo, real(7.5), integer(2), "1.5"},
        {"power is always real", Op::Power, integer(2), integer(3), "8.0"},
        {"power of a negative base", Op::Power, integer(-2), integer(2), "4.0"},
        {"one-item list operand", Op::Add, list({integer(2)}), integer(1), "3"},
    });
}

TEST(Arithmetic, IntegersBeyondTheRangeBecomeReals) {
    checkArithmetic({
        {"sum past the largest", Op::Add, integer(536870911), integer(1), "5.36870912E+8"},
        {"product past the largest", Op::Multiply, integer(536870911), integer(2),
         "1.073741822E+9"},
        {"smallest is still an integer", Op::Subtract, integer(-536870911), integer(1),
         "-536870912"},
        {"past the smallest", Op::Subtract, integer(-536870912), integer(1), "-5.36870913E+8"},
        {"div that leaves the range", Op::IntegerDivide, integer(-536870912), integer(-1),
         "5.36870912E+8"},
        {"div of a huge real", Op::IntegerDivide, real(1e20), integer(1), "1.0E+20"},
    });
}

TEST(Arithmetic, Failures) {
    checkArithmetic({
        {"divide by zero shows the dividend as a real", Op::Divide, integer(1), integer(0),
         "error -2701: Can’t divide 1.0 by zero."},
        {"divide by a real zero", Op::Divide, real(2.5), real(0.0),
         "error -2701: Can’t divide 2.5 by zero."},
        {"div by zero", Op::IntegerDivide, integer(1), integer(0),
         "error -2701: Can’t divide 1 by zero."},
        {"mod by zero", Op::Modulo, integer(5), integer(0), "error -2701: Can’t divide 5 by zero."},
        {"real div by zero", Op::IntegerDivide, real(1.5), integer(0),
         "error -2701: Can’t divide 1.5 by zero."},
        {"square root of a negative number", Op::Power, integer(-4), real(0.5),
         "error -2702: The result of a numeric operation was too large."},
        {"overflow", Op::Multiply, real(1e308), integer(10),
         "error -2702: The result of a numeric operation was too large."},
        {"text that is no number", Op::Add, textValue("abc"), integer(1),
         R"(error -1700: Can’t make "abc" into type number.)"},
        {"right operand checked too", Op::Subtract, integer(1), textValue("x1"),
         R"(error -1700: Can’t make "x1" into type number.)"},
        {"two-item list", Op::Add, list({integer(1), integer(2)}), integer(1),
         "error -1700: Can’t make {1, 2} into type number."},
        {"boolean", Op::Add, boolean(true), integer(1),
         "error -1700: Can’t make true into type number."},
        {"no value", Op::Add, Value(), integer(1),
         "error -2763: No result was returned from some part of this expression."},
    });
}

TEST(Arithmetic, Dates) {
    const Value tuesday = date(2007, 11, 13, 3, 2, 0);
    checkArithmetic({
        {"plus an hour", Op::Add, tuesday, integer(3600),
         "date \"Tuesday, November 13, 2007 at 4:02:00 AM\""},
        {"minus a day across the month", Op::Subtract, date(2007, 12, 1), integer(86400),
         "date \"Friday, November 30, 2007 at 12:00:00 AM\""},
        {"across the year end", Op::Add, date(2007, 12, 31, 23, 59, 59), integer(1),
         "date \"Tuesday, January 1, 2008 at 12:00:00 AM\""},
        {"date minus date in seconds", Op::Subtract, tuesday, date(2007, 11, 12, 3, 2, 0), "86400"},
        {"earlier minus later is negative", Op::Subtract, date(2007, 11, 12), date(2007, 11, 13),
         "-86400"},
        {"long spans become reals", Op::Subtract, date(2027, 11, 13), date(2007, 11, 13),
         "6.31152E+8"},
        {"dates do not multiply", Op::Multiply, date(2000, 1, 1), integer(2),
         "error -1700: Can’t make date \"Saturday, January 1, 2000 at 12:00:00 AM\" into type "
         "number."},
        {"a number cannot take a date", Op::Add, integer(1), date(2000, 1, 1),
         "error -1700: Can’t make date \"Saturday, January 1, 2000 at 12:00:00 AM\" into type "
         "number."},
        {"date plus text that is no integer", Op::Add, date(2000, 1, 1), textValue("soon"),
         R"(error -1700: Can’t make "soon" into type integer.)"},
    });
}

// Powers whose exact value lies on or next to the halfway point between two doubles, where
// a pow that is off by one unit shows; each expectation is the correctly rounded double.
TEST(Power, RoundsToTheNearestDouble) {
    struct Case {
        const char* name;
        double base;
        double exponent;
        double expected;
    };
    const Case cases[] = {
        {"10^23 lies halfway and takes the even neighbour", 10, 23, 0x1.52d02c7e14af6p+76},
        {"20^23 lies halfway too", 20, 23, 0x1.52d02c7e14af6p+99},
        {"3^34 is odd past 2^53", 3, 34, 0x1.d9fe779881944p+53},
        {"17^13 is odd past 2^53", 17, 13, 0x1.19814a3a69768p+53},
        {"23^32 rounds up", 23, 32, 0x1.afbaa794cc81ap+144},
        {"10^22 is exact", 10, 22, 0x1.0f0cf064dd592p+73},
        {"square root of two", 2, 0.5, 0x1.6a09e667f3bcdp+0},
        {"negative exponent", 10, -5, 0x1.4f8b588e368f1p-17},
        {"negative exponent of seven", 7, -3, 0x1.7e225515a4f1dp-9},
        {"zero to the zero", 0, 0, 1.0},
        {"negative base, odd exponent", -2, 3, -8.0},
        {"one to any power", 1, 1e300, 1.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(power(row.base, row.exponent), row.expected);
    }
    EXPECT_TRUE(std::isinf(power(10, 400)));
    EXPECT_TRUE(std::isnan(power(-4, 0.5)));
}

TEST(Negate, Operands) {
    const OperationContext context;
    struct Case {
        const char* name;
        Value operand;
        const char* expected;
    };
    const Case cases[] = {
        {"integer", integer(5), "-5"},
        {"real", real(1.5), "-1.5"},
        {"text", textValue("3"), "-3"},
        {"smallest integer negated is a real", integer(-536870912), "5.36870912E+8"},
        {"date", date(2000, 1, 1),
         "error -1700: Can’t make date \"Saturday, January 1, 2000 at 12:00:00 AM\" into type "
         "number."},
        {"no value", Value(),
         "error -2763: No result was returned from some part of this expression."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(negate(row.operand, context)), row.expected);
    }
}

}  // namespace
}  // namespace quorvik::script
