#include "script/runtime/properties.h"

#include <gtest/gtest.h>

#include "runtime_test_support.h"

namespace quorvik::script {
namespace {

using namespace testing_values;

struct PropertyCase {
    const char* name;
    Value value;
    FourCharCode property;
    const char* expected;
};

void checkProperties(std::initializer_list<PropertyCase> cases) {
    const OperationContext context;
    for (const PropertyCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(propertyOf(row.value, row.property, context)), row.expected);
    }
}

TEST(PropertyOf, Class) {
    checkProperties({
        {"integer", integer(1), "pcls"_4cc, "integer"},
        {"real", real(1.5), "pcls"_4cc, "real"},
        {"text", textValue("foo"), "pcls"_4cc, "text"},
        {"list", list({}), "pcls"_4cc, "list"},
        {"record", record({{label("a"), integer(1)}}), "pcls"_4cc, "record"},
        {"record with its own class", record({{code("pcls"_4cc), classValue("abcd"_4cc)}}),
         "pcls"_4cc, "«class abcd»"},
        {"boolean", boolean(true), "pcls"_4cc, "boolean"},
        {"class of a class", classValue("long"_4cc), "pcls"_4cc, "class"},
        {"constant", constant("fri "_4cc), "pcls"_4cc, "constant"},
        {"date", date(2000, 1, 1), "pcls"_4cc, "date"},
        {"contents of a plain value", list({integer(1)}), "pcnt"_4cc, "{1}"},
    });
}

TEST(PropertyOf, TextsListsAndRecords) {
    checkProperties({
        {"length of a text counts characters", textValue("Ölfaß"), "leng"_4cc, "5"},
        {"length of a list", list({integer(1), integer(2), integer(3)}), "leng"_4cc, "3"},
        {"length of a record", record({{label("a"), integer(1)}, {label("b"), integer(2)}}),
         "leng"_4cc, "2"},
        {"rest", list({integer(1), integer(2), integer(3)}), "rest"_4cc, "{2, 3}"},
        {"rest of one item", list({integer(1)}), "rest"_4cc, "{}"},
        {"rest of nothing", list({}), "rest"_4cc, "error -1728: Can’t get rest of {}."},
        {"reverse", list({integer(1), textValue("b"), integer(3)}), "rvse"_4cc, R"({3, "b", 1})"},
        {"quoted form", textValue("it's"), "strq"_4cc, R"("'it'\\''s'")"},
        {"quoted form of the empty text", textValue(""), "strq"_4cc, R"("''")"},
        {"quoted form keeps other characters", textValue("a \"b\" $c"), "strq"_4cc,
         R"("'a \"b\" $c'")"},
        {"id of a character", textValue("a"), "ID  "_4cc, "97"},
        {"id of a text", textValue("ab"), "ID  "_4cc, "{97, 98}"},
        {"id beyond the BMP", textValue("\xF0\x9F\x98\x80"), "ID  "_4cc, "128512"},
        {"id of a decomposed accent", textValue("e\xCC\x81"), "ID  "_4cc, "{101, 769}"},
        {"id of the empty text", textValue(""), "ID  "_4cc, "{}"},
        {"field by code", record({{code("pnam"_4cc), textValue("x")}}), "pnam"_4cc, R"("x")"},
        {"user field of the term", record({{label("Name"), textValue("u")}}), "pnam"_4cc, R"("u")"},
        {"keyword field before the user field of the term",
         record({{label("name"), textValue("u")}, {code("pnam"_4cc), textValue("k")}}), "pnam"_4cc,
         R"("k")"},
        {"user field of no term's name", record({{label("hours"), integer(1)}}), "hour"_4cc,
         "error -1728: Can’t get hours of {hours:1}."},
        {"length of a number", integer(5), "leng"_4cc, "error -1728: Can’t get length of 5."},
        {"reverse of a text", textValue("abc"), "rvse"_4cc,
         R"(error -1728: Can’t get reverse of "abc".)"},
        {"absent field", record({{label("a"), integer(1)}}), "pnam"_4cc,
         "error -1728: Can’t get name of {a:1}."},
        {"no value", Value(), "leng"_4cc,
         "error -2763: No result was returned from some part of this expression."},
    });
}

TEST(PropertyOf, Dates) {
    const Value tuesday = date(2007, 11, 13, 3, 2, 5);
    checkProperties({
        {"year", tuesday, "year"_4cc, "2007"},
        {"month is a constant", tuesday, "mnth"_4cc, "November"},
        {"day", tuesday, "day "_4cc, "13"},
        {"weekday is a constant", tuesday, "wkdy"_4cc, "Tuesday"},
        {"hours", tuesday, "hour"_4cc, "3"},
        {"minutes", tuesday, "min "_4cc, "2"},
        {"seconds", tuesday, "scnd"_4cc, "5"},
        {"time is seconds since midnight", tuesday, "time"_4cc, "10925"},
        {"date string", tuesday, "dstr"_4cc, R"("Tuesday, November 13, 2007")"},
        {"time string", tuesday, "tstr"_4cc, R"("3:02:05 AM")"},
        {"short date string", tuesday, "shdt"_4cc, R"("11/13/07")"},
        {"before 1904", date(1900, 3, 1), "wkdy"_4cc, "Thursday"},
        {"hours of a text", textValue("x"), "hour"_4cc, R"(error -1728: Can’t get hours of "x".)"},
    });
}

TEST(RecordField, LabelsAndCodes) {
    const OperationContext context;
    const Value person =
        record({{code("pnam"_4cc), textValue("Rollie")}, {label("Age"), integer(7)}});
    EXPECT_EQ(describe(recordField(person, label("age"), context)), "7");
    EXPECT_EQ(describe(recordField(person, code("pnam"_4cc), context)), R"("Rollie")");
    EXPECT_EQ(describe(recordField(person, label("name"), context)),
              R"(error -1728: Can’t get |name| of {name:"Rollie", Age:7}.)");
    EXPECT_EQ(describe(recordField(person, label("height"), context)),
              R"(error -1728: Can’t get height of {name:"Rollie", Age:7}.)");
    EXPECT_EQ(describe(recordField(list({}), label("a"), context)),
              "error -1728: Can’t get a of {}.");
}

}  // namespace
}  // namespace quorvik::script
