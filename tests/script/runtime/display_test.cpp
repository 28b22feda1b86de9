#include "script/runtime/display.h"

#include <cmath>

#include <gtest/gtest.h>

#include "runtime_test_support.h"

namespace quorvik::script {
namespace {

using namespace testing_values;

struct DisplayCase {
    const char* name;
    Value value;
    const char* source;
};

TEST(SourceForm, ShowsValuesAsScriptsWriteThem) {
    const DisplayCase cases[] = {
        {"list of mixed items", list({integer(1), integer(7), textValue("Beethoven"), real(4.5)}),
         R"({1, 7, "Beethoven", 4.5})"},
        {"empty list", list({}), "{}"},
        {"nested lists", list({list({integer(1), integer(2)}), list({integer(3), integer(4)})}),
         "{{1, 2}, {3, 4}}"},
        {"negative integer", integer(-536870912), "-536870912"},
        {"whole real keeps .0", real(52.0), "52.0"},
        {"large real in E notation", real(5000000.0), "5.0E+6"},
        {"huge real", real(2.1e26), "2.1E+26"},
        {"negative large real", real(-2147483648.0), "-2.147483648E+9"},
        {"14 significant digits", real(M_PI * 7 * 7), "153.9380400259"},
        {"true", boolean(true), "true"},
        {"false", boolean(false), "false"},
        {"class by its term", classValue("long"_4cc), "integer"},
        {"text class", classValue("ctxt"_4cc), "text"},
        {"constant by its term", constant("fri "_4cc), "Friday"},
        {"missing value", Value::missingValue(), "missing value"},
        {"class without a term", classValue("ocid"_4cc), "«class ocid»"},
        {"null", Value::null(), "null"},
        {"text escapes", textValue("say \"hi\"\\\tnow\r\n"), R"("say \"hi\"\\\tnow\r\n")"},
        {"non-ASCII text as it is", textValue("Ölfaß – 日本"), "\"Ölfaß – 日本\""},
        {"empty text", textValue(""), "\"\""},
        {"date", date(2007, 11, 13, 3, 2, 0), "date \"Tuesday, November 13, 2007 at 3:02:00 AM\""},
    };
    for (const DisplayCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sourceForm(row.value), row.source);
    }
}

TEST(SourceForm, WritesRecordLabelsPlainlyOrInBars) {
    const DisplayCase cases[] = {
        {"property term and user label",
         record({{code("pnam"_4cc), textValue("Matt")}, {label("mileage"), textValue("8000")}}),
         R"({name:"Matt", mileage:"8000"})"},
        {"user label that is a term goes in bars",
         record({{label("origin"), record({{label("x"), real(0)}, {label("y"), real(0)}})},
                 {label("size"),
                  record({{label("width"), real(1280)}, {label("height"), real(800)}})}}),
         "{origin:{x:0.0, y:0.0}, |size|:{width:1280.0, height:800.0}}"},
        {"reserved word", record({{label("end"), integer(1)}}), "{|end|:1}"},
        {"label with a space", record({{label("first name"), integer(1)}}), "{|first name|:1}"},
        {"bar and backslash escaped", record({{label("a|b\\c"), integer(1)}}), "{|a\\|b\\\\c|:1}"},
        {"label starting with a digit", record({{label("2nd"), integer(1)}}), "{|2nd|:1}"},
        {"keyword without a term", record({{code("abcd"_4cc), integer(1)}}), "{«class abcd»:1}"},
        {"date properties the vocabulary lacks",
         record({{code("hour"_4cc), integer(1)}, {code("shdt"_4cc), textValue("x")}}),
         R"({hours:1, short date string:"x"})"},
        {"empty record", Value::emptyRecord(), "{}"},
        {"missing value field", record({{label("b"), Value::missingValue()}}), "{b:missing value}"},
    };
    for (const DisplayCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sourceForm(row.value), row.source);
    }
}

TEST(SourceForm, AsksTheEvaluatorForScriptNamesAndReferenceSpecifiers) {
    // Script objects and references are the evaluator's; a bare heap object of their kind
    // stands in for one here.
    const Value script = Value::object(new HeapObject(ValueKind::Script));
    const Value reference = Value::object(new HeapObject(ValueKind::Reference));
    EXPECT_EQ(sourceForm(script), "«script»");
    EXPECT_EQ(sourceForm(reference), "«reference»");

    DisplayHooks hooks;
    hooks.scriptName = [&](const Value& shown) {
        return shown.heapObject() == script.heapObject() ? std::string("Joe") : std::string();
    };
    hooks.referenceSource = [](const Value&) { return std::string("item 4 of {1, 2, 3, 4}"); };
    EXPECT_EQ(sourceForm(list({script, reference}), hooks),
              "{«script Joe», item 4 of {1, 2, 3, 4}}");
    const Value unnamed = Value::object(new HeapObject(ValueKind::Script));
    EXPECT_EQ(sourceForm(unnamed, hooks), "«script»");
}

TEST(SourceForm, ShowsASelfContainingListWithoutEndlessOutput) {
    Value looped = list({integer(1)});
    looped.asList().items.push_back(looped);
    EXPECT_EQ(sourceForm(looped), "{1, {…}}");
    looped.asList().items.clear();  // break the cycle so the list is freed
}

TEST(LogForm, WritesTextsBareAndListsWithoutBraces) {
    const DisplayCase cases[] = {
        {"text and class", list({textValue("Toronto"), classValue("long"_4cc)}),
         "Toronto, integer"},
        {"text alone", textValue("hello \"you\""), "hello \"you\""},
        {"number", real(2.5), "2.5"},
        {"nested list flattened", list({integer(1), list({integer(2), textValue("b")})}),
         "1, 2, b"},
        {"record", record({{label("a"), integer(1)}, {code("pnam"_4cc), textValue("x")}}),
         "a:1, name:x"},
        {"empty list", list({}), ""},
    };
    for (const DisplayCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(logForm(row.value), row.source);
    }
}

TEST(TypeTerm, NamesTypesInMessages) {
    EXPECT_EQ(typeTerm("long"_4cc), "integer");
    EXPECT_EQ(typeTerm("utxt"_4cc), "Unicode text");
    EXPECT_EQ(typeTerm("TEXT"_4cc), "string");
    EXPECT_EQ(typeTerm("null"_4cc), "null");
    EXPECT_EQ(typeTerm("ldt "_4cc), "date");
    EXPECT_EQ(typeTerm("wxyz"_4cc), "«class wxyz»");
}

}  // namespace
}  // namespace quorvik::script
