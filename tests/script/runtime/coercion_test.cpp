#include "script/runtime/coercion.h"

#include <vector>

#include <gtest/gtest.h>

#include "runtime_test_support.h"

namespace quorvik::script {
namespace {

using namespace testing_values;

struct CoercionCase {
    const char* name;
    Value value;
    FourCharCode type;
    const char* expected;  // source form, or "error N: message"
};

void checkCoercions(std::initializer_list<CoercionCase> cases, const OperationContext& context) {
    for (const CoercionCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(coerce(row.value, row.type, context)), row.expected);
    }
}

TEST(Coercion, ToText) {
    checkCoercions(
        {
            {"list joined with the empty delimiter",
             list({integer(5), textValue("George"), real(11.43), textValue("Bill")}), "ctxt"_4cc,
             R"("5George11.43Bill")"},
            {"list as string", list({integer(65535), integer(65535), integer(0)}), "TEXT"_4cc,
             R"("65535655350")"},
            {"integer as Unicode text", integer(66), "utxt"_4cc, R"("66")"},
            {"real", real(2.5e-5), "ctxt"_4cc, R"("2.5E-5")"},
            {"boolean", boolean(false), "ctxt"_4cc, R"("false")"},
            {"class", classValue("long"_4cc), "ctxt"_4cc, R"("integer")"},
            {"constant", constant("fri "_4cc), "ctxt"_4cc, R"("Friday")"},
            {"missing value", Value::missingValue(), "ctxt"_4cc, R"("missing value")"},
            {"date", date(2007, 11, 13, 15, 2, 0), "ctxt"_4cc,
             R"("Tuesday, November 13, 2007 at 3:02:00 PM")"},
            {"nested lists flatten", list({integer(1), list({integer(2), integer(3)})}), "ctxt"_4cc,
             R"("123")"},
            {"record fails", record({{label("a"), integer(1)}}), "ctxt"_4cc,
             "error -1700: Can’t make {a:1} into type text."},
            {"record inside a list fails naming the list",
             list({integer(1), record({{label("a"), integer(1)}})}), "TEXT"_4cc,
             "error -1700: Can’t make {1, {a:1}} into type string."},
            {"null fails", Value::null(), "ctxt"_4cc,
             "error -1700: Can’t make null into type text."},
        },
        OperationContext{});
}

TEST(Coercion, ListToTextJoinsWithTheFirstDelimiter) {
    OperationContext context;
    context.textItemDelimiters = {", ", "+"};
    checkCoercions({{"two delimiters", list({integer(1), textValue("a"), real(1.5)}), "ctxt"_4cc,
                     R"("1, a, 1.5")"},
                    {"one item", list({integer(1)}), "ctxt"_4cc, R"("1")"},
                    {"empty list", list({}), "ctxt"_4cc, R"("")"}},
                   context);
    context.textItemDelimiters = {};
    checkCoercions(
        {{"no delimiters at all", list({integer(1), integer(2)}), "ctxt"_4cc, R"("12")"}}, context);
}

TEST(Coercion, ToNumbers) {
    checkCoercions(
        {
            {"integer as number stays integer", integer(7), "nmbr"_4cc, "7"},
            {"real as number stays real", real(1.5), "nmbr"_4cc, "1.5"},
            {"integer text as number", textValue("1"), "nmbr"_4cc, "1"},
            {"real text as number", textValue("1.1"), "nmbr"_4cc, "1.1"},
            {"text with spaces and exponent", textValue(" 1e2 "), "nmbr"_4cc, "100.0"},
            {"integer text beyond the range is a real", textValue("536870912"), "nmbr"_4cc,
             "5.36870912E+8"},
            {"integer as real", integer(3), "doub"_4cc, "3.0"},
            {"text as real", textValue("1.5"), "doub"_4cc, "1.5"},
            {"real as integer rounds up", real(1.5), "long"_4cc, "2"},
            {"real as integer rounds", real(2.7), "long"_4cc, "3"},
            {"negative real as integer", real(-2.7), "long"_4cc, "-3"},
            {"real text as integer", textValue("2.7"), "long"_4cc, "3"},
            {"true as integer", boolean(true), "long"_4cc, "1"},
            {"false as integer", boolean(false), "long"_4cc, "0"},
            {"month counts from January", constant("mar "_4cc), "long"_4cc, "3"},
            {"weekday counts from Sunday", constant("sat "_4cc), "long"_4cc, "7"},
            {"other constant fails", constant("hyph"_4cc), "long"_4cc,
             "error -1700: Can’t make hyphens into type integer."},
            {"true as number fails", boolean(true), "nmbr"_4cc,
             "error -1700: Can’t make true into type number."},
            {"word as integer", textValue("abc"), "long"_4cc,
             R"(error -1700: Can’t make "abc" into type integer.)"},
            {"text that is almost a number", textValue("Dict {"), "nmbr"_4cc,
             R"(error -1700: Can’t make "Dict {" into type number.)"},
            {"empty text", textValue(""), "doub"_4cc,
             R"(error -1700: Can’t make "" into type real.)"},
            {"real beyond the integer range", real(1e10), "long"_4cc,
             "error -1700: Can’t make 1.0E+10 into type integer."},
            {"integer text beyond the range", textValue("9999999999"), "long"_4cc,
             R"(error -1700: Can’t make "9999999999" into type integer.)"},
            {"two-item list", list({integer(1), integer(2)}), "long"_4cc,
             "error -1700: Can’t make {1, 2} into type integer."},
            {"date as number", date(2000, 1, 1), "nmbr"_4cc,
             "error -1700: Can’t make date \"Saturday, January 1, 2000 at 12:00:00 AM\" into "
             "type number."},
        },
        OperationContext{});
}

TEST(Coercion, ListsAndSingleItems) {
    checkCoercions(
        {
            {"integer to list", integer(5), "list"_4cc, "{5}"},
            {"text to list is one item", textValue("abc"), "list"_4cc, R"({"abc"})"},
            {"list stays", list({integer(1), integer(2)}), "list"_4cc, "{1, 2}"},
            {"record gives its values",
             record({{label("a"), integer(1)}, {label("b"), textValue("x")}}), "list"_4cc,
             R"({1, "x"})"},
            {"one-item list as its item's class", list({textValue("7")}), "long"_4cc, "7"},
            {"nested one-item lists", list({list({real(2.5)})}), "doub"_4cc, "2.5"},
            {"one-item list failing names the list", list({textValue("x")}), "long"_4cc,
             R"(error -1700: Can’t make {"x"} into type integer.)"},
            {"empty list", list({}), "long"_4cc, "error -1700: Can’t make {} into type integer."},
            {"empty list as record", list({}), "reco"_4cc, "{}"},
            {"integer as record", integer(3), "reco"_4cc,
             "error -1700: Can’t make 3 into type record."},
        },
        OperationContext{});
}

TEST(Coercion, OtherClasses) {
    checkCoercions(
        {
            {"true text", textValue("TRUE"), "bool"_4cc, "true"},
            {"false text", textValue("false"), "bool"_4cc, "false"},
            {"1 as boolean", integer(1), "bool"_4cc, "true"},
            {"0 as boolean", integer(0), "bool"_4cc, "false"},
            {"2 as boolean", integer(2), "bool"_4cc,
             "error -1700: Can’t make 2 into type boolean."},
            {"yes as boolean", textValue("yes"), "bool"_4cc,
             R"(error -1700: Can’t make "yes" into type boolean.)"},
            {"anything", list({integer(1)}), "****"_4cc, "{1}"},
            {"into null", integer(1), "null"_4cc, "error -1700: Can’t make 1 into type null."},
            {"class stays", classValue("long"_4cc), "type"_4cc, "integer"},
            {"text to class", textValue("integer"), "type"_4cc,
             R"(error -1700: Can’t make "integer" into type class.)"},
            {"constant stays", constant("fri "_4cc), "enum"_4cc, "Friday"},
            {"one character", textValue("é"), "cha "_4cc, R"("é")"},
            {"decomposed accent is one character", textValue("e\xCC\x81"), "cha "_4cc,
             "\"e\xCC\x81\""},
            {"two characters", textValue("ab"), "cha "_4cc,
             R"(error -1700: Can’t make "ab" into type character.)"},
            {"date literal text", textValue("November 13, 2007"), "ldt "_4cc,
             "date \"Tuesday, November 13, 2007 at 12:00:00 AM\""},
            {"no date", textValue("yesterday-ish"), "ldt "_4cc,
             R"(error -1700: Can’t make "yesterday-ish" into type date.)"},
            {"integer as date", integer(5), "ldt "_4cc,
             "error -1700: Can’t make 5 into type date."},
        },
        OperationContext{});
}

TEST(Coercion, TimeAloneIsOnTheContextsDay) {
    OperationContext context;
    context.currentDate = [] { return core::dates::ScriptDate{date(2020, 2, 29).asDateSeconds()}; };
    EXPECT_EQ(describe(coerce(textValue("3:02 PM"), "ldt "_4cc, context)),
              "date \"Saturday, February 29, 2020 at 3:02:00 PM\"");
}

TEST(Coercion, FailureCarriesTheValueAndTheTargetClass) {
    const ScriptResult<Value> result = coerce(textValue("Toronto"), "long"_4cc, OperationContext{});
    ASSERT_FALSE(result);
    EXPECT_EQ(sourceForm(result.error().offendingObject), R"("Toronto")");
    EXPECT_EQ(result.error().expectedType, "long"_4cc);
}

TEST(Coercion, NothingIsNoResult) {
    EXPECT_EQ(describe(coerce(Value(), "ctxt"_4cc, OperationContext{})),
              "error -2763: No result was returned from some part of this expression.");
}

TEST(Coercion, SelfContainingListCannotBecomeText) {
    Value looped = list({integer(1)});
    looped.asList().items.push_back(looped);
    EXPECT_EQ(describe(coerce(looped, "ctxt"_4cc, OperationContext{})),
              "error -2706: Stack overflow.");
    looped.asList().items.clear();
}

TEST(Coercion, SelfContainingOneItemListDoesNotUnwrapForever) {
    Value looped = list({});
    looped.asList().items.push_back(looped);
    const ScriptResult<Value> result = coerce(looped, "long"_4cc, OperationContext{});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().number, -2706);
    looped.asList().items.clear();
}

TEST(CoerceToFirstOf, PrefersTheClassTheValueAlreadyHas) {
    struct Case {
        const char* name;
        Value value;
        std::vector<FourCharCode> types;
        const char* expected;
    };
    const Case cases[] = {
        {"first coercion that succeeds", real(1.5), {"long"_4cc, "ctxt"_4cc}, "2"},
        {"text first", real(1.5), {"ctxt"_4cc, "long"_4cc}, R"("1.5")"},
        {"already one of them", real(1.5), {"ctxt"_4cc, "doub"_4cc}, "1.5"},
        {"skips a failing class", textValue("abc"), {"long"_4cc, "list"_4cc}, R"({"abc"})"},
        {"none succeeds: the first class's error",
         textValue("abc"),
         {"long"_4cc, "doub"_4cc},
         R"(error -1700: Can’t make "abc" into type integer.)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(coerceToFirstOf(row.value, row.types, OperationContext{})),
                  row.expected);
    }
}

}  // namespace
}  // namespace quorvik::script
