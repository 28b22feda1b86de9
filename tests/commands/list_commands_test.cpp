#include "commands/list_commands.h"

#include <gtest/gtest.h>

#include "../support/command_answers.h"
#include "../support/script_values.h"
#include "commands/value_ordering.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

ScriptValue t(const char* value) {
    return ScriptValue::ofText(value);
}

ScriptValue i(int32_t value) {
    return ScriptValue::ofInteger(value);
}

ScriptValue r(double value) {
    return ScriptValue::ofReal(value);
}

ScriptValue l(ScriptList items) {
    return ScriptValue::ofList(std::move(items));
}

struct Row {
    const char* name;
    ScriptList list;
    const char* operation;
    ScriptList arguments;  // A1, A2, A3 as given
    std::string expected;  // {the list after the operation, the result}, in source form
};

// Runs each row through the passed-list command, whose answer shows both the changed list
// and the operation's result.
void expectRows(std::initializer_list<Row> rows) {
    RegexCache regexes;
    for (const Row& row : rows) {
        ScriptList items{l(row.list), t(row.operation)};
        items.insert(items.end(), row.arguments.begin(), row.arguments.end());
        const std::optional<ScriptValue> answer = handlePassedList(items, regexes);
        ASSERT_TRUE(answer) << row.name;
        EXPECT_EQ(sourceText(*answer), row.expected) << row.name;
    }
}

const ScriptList abc{t("a"), t("b"), t("c")};

TEST(ListOperationsTest, AccessAndSearch) {
    expectRows({
        {"first item", abc, "objectAtIndex", {i(1)}, R"({{"a", "b", "c"}, "a"})"},
        {"-1 is the last", abc, "objectatindex", {i(-1)}, R"({{"a", "b", "c"}, "c"})"},
        {"-3 is the first of three", abc, "objectatindex", {i(-3)}, R"({{"a", "b", "c"}, "a"})"},
        {"position as text", abc, "objectatindex", {t("2")}, R"({{"a", "b", "c"}, "b"})"},
        {"position 0", abc, "objectatindex", {i(0)}, R"({{"a", "b", "c"}, missing value})"},
        {"past the end", abc, "objectatindex", {i(4)}, R"({{"a", "b", "c"}, missing value})"},
        {"before the start", abc, "objectatindex", {i(-4)}, R"({{"a", "b", "c"}, missing value})"},
        {"position that is a list",
         abc,
         "objectatindex",
         {l({i(1)})},
         R"({{"a", "b", "c"}, missing value})"},
        {"absent item", abc, "indexofobject", {t("x")}, R"({{"a", "b", "c"}, -1})"},
        {"first of two equal items",
         {t("a"), t("b"), t("b")},
         "indexofobject",
         {t("b")},
         R"({{"a", "b", "b"}, 2})"},
        {"texts compare case-sensitively",
         abc,
         "indexofobject",
         {t("B")},
         R"({{"a", "b", "c"}, -1})"},
        {"an integer equals a real of its value",
         {i(1), i(2)},
         "indexofobject",
         {r(2.0)},
         "{{1, 2}, 2}"},
        {"a text never equals a number", {i(1), i(2)}, "containsobject", {t("1")}, "{{1, 2}, 0}"},
        {"contains a number", {i(1), i(2)}, "containsObject", {r(1.0)}, "{{1, 2}, 1}"},
        {"lists compare item by item",
         {l({t("a"), i(1)})},
         "containsobject",
         {l({t("a"), r(1.0)})},
         R"({{{"a", 1}}, 1})"},
        {"records compare by key, in any order",
         {record({{"x", i(1)}, {"y", i(2)}})},
         "containsobject",
         {record({{"y", i(2)}, {"x", i(1)}})},
         "{{{x:1, y:2}}, 1}"},
        {"count", abc, "count", {}, R"({{"a", "b", "c"}, 3})"},
        {"length of an empty list", {}, "LENGTH", {}, "{{}, 0}"},
    });
}

TEST(ListOperationsTest, StackAndQueue) {
    expectRows({
        {"pop answers the last item", abc, "pop", {}, R"({{"a", "b"}, "c"})"},
        {"pop of the only item", {t("a")}, "pop", {}, R"({{}, "a"})"},
        {"pop of an empty list", {}, "pop", {}, "{{}, missing value}"},
        {"shift answers the first item", abc, "shift", {}, R"({{"b", "c"}, "a"})"},
        {"shift of an empty list", {}, "shift", {}, "{{}, missing value}"},
        {"push appends", abc, "push", {i(4)}, R"({{"a", "b", "c", 4}, missing value})"},
        {"addobject appends a list as one item",
         {t("a")},
         "addobject",
         {l({i(1), i(2)})},
         R"({{"a", {1, 2}}, missing value})"},
        {"push without an argument appends the empty text",
         {t("a")},
         "push",
         {},
         R"({{"a", ""}, missing value})"},
        {"unshift inserts first",
         abc,
         "unshift",
         {t("z")},
         R"({{"z", "a", "b", "c"}, missing value})"},
        {"removelastobject", abc, "removelastobject", {}, R"({{"a", "b"}, missing value})"},
        {"removelastobject of an empty list", {}, "removelastobject", {}, "{{}, missing value}"},
    });
}

TEST(ListOperationsTest, BulkChangesAndTrimming) {
    expectRows({
        {"addobjectsfromarray",
         {t("a")},
         "addobjectsfromarray",
         {l({t("b"), i(1)})},
         R"({{"a", "b", 1}, missing value})"},
        {"addobjectsfromlist",
         {t("a")},
         "addobjectsfromlist",
         {l({t("b")})},
         R"({{"a", "b"}, missing value})"},
        {"adding from something else than a list does nothing",
         {t("a")},
         "addobjectsfromlist",
         {t("b")},
         R"({{"a"}, missing value})"},
        {"setlist replaces every item", abc, "setlist", {l({i(1)})}, "{{1}, missing value}"},
        {"setarray with an empty list empties", abc, "setarray", {l({})}, "{{}, missing value}"},
        {"setlist with something else than a list does nothing",
         abc,
         "setlist",
         {t("x")},
         R"({{"a", "b", "c"}, missing value})"},
        {"head keeps the first items", abc, "head", {i(2)}, R"({{"a", "b"}, missing value})"},
        {"trim is head", abc, "trim", {t("1")}, R"({{"a"}, missing value})"},
        {"tail keeps the last items", abc, "tail", {i(2)}, R"({{"b", "c"}, missing value})"},
        {"head beyond the count keeps all",
         abc,
         "head",
         {i(5)},
         R"({{"a", "b", "c"}, missing value})"},
        {"tail beyond the count keeps all",
         abc,
         "tail",
         {i(5)},
         R"({{"a", "b", "c"}, missing value})"},
        {"head 0 empties", abc, "head", {i(0)}, "{{}, missing value}"},
        {"a negative count does nothing",
         abc,
         "tail",
         {i(-1)},
         R"({{"a", "b", "c"}, missing value})"},
        {"removeobject removes every equal item",
         {t("a"), i(1), t("a"), t("1")},
         "removeobject",
         {t("a")},
         R"({{1, "1"}, missing value})"},
        {"removeobject by value across number kinds",
         {i(1), r(1.0), t("1")},
         "removeobject",
         {r(1.0)},
         R"({{"1"}, missing value})"},
        {"removeallobjects", abc, "removeallobjects", {}, "{{}, missing value}"},
        {"removeobjectsinarray",
         {t("a"), i(1), t("b"), r(2.0), t("a")},
         "removeobjectsinarray",
         {l({t("a"), i(2)})},
         R"({{1, "b"}, missing value})"},
        {"removeobjectsinlist with something else than a list does nothing",
         abc,
         "removeobjectsinlist",
         {t("a")},
         R"({{"a", "b", "c"}, missing value})"},
    });
}

TEST(ListOperationsTest, Sort) {
    const ScriptList mixedCase{t("b"), t("C"), t("a")};
    expectRows({
        {"numbers by value", {i(3), r(1.5), i(2)}, "sort", {}, "{{1.5, 2, 3}, missing value}"},
        {"texts by character codes: upper case first",
         mixedCase,
         "sort",
         {},
         R"({{"C", "a", "b"}, missing value})"},
        {"caseInsensitiveCompare",
         mixedCase,
         "sort",
         {t("caseInsensitiveCompare")},
         R"({{"a", "b", "C"}, missing value})"},
        {"localizedCaseInsensitiveCompare",
         mixedCase,
         "sort",
         {t("localizedCaseInsensitiveCompare")},
         R"({{"a", "b", "C"}, missing value})"},
        {"a comparison named in the wrong case is the natural one",
         mixedCase,
         "sort",
         {t("localizedcaseinsensitivecompare")},
         R"({{"C", "a", "b"}, missing value})"},
        {"compare is the natural one",
         mixedCase,
         "sort",
         {t("compare")},
         R"({{"C", "a", "b"}, missing value})"},
        {"localized: an accented letter beside its base letter",
         {t("f"), t("\u00e9"), t("e")},
         "sort",
         {t("localizedCaseInsensitiveCompare")},
         "{{\"e\", \"\u00e9\", \"f\"}, missing value}"},
        {"by character codes: an accented letter after every ASCII letter",
         {t("f"), t("\u00e9"), t("e")},
         "sort",
         {t("caseInsensitiveCompare")},
         "{{\"e\", \"f\", \"\u00e9\"}, missing value}"},
        {"localizedStandardCompare: digit runs by value",
         {t("file10"), t("file2"), t("File1")},
         "sort",
         {t("localizedStandardCompare")},
         R"({{"File1", "file2", "file10"}, missing value})"},
        {"without it digits compare one by one",
         {t("file10"), t("file2")},
         "sort",
         {t("localizedCaseInsensitiveCompare")},
         R"({{"file10", "file2"}, missing value})"},
        {"texts equal but for case keep their order",
         {t("b"), t("A"), t("a")},
         "sort",
         {t("caseInsensitiveCompare")},
         R"({{"A", "a", "b"}, missing value})"},
        {"the same the other way round",
         {t("b"), t("a"), t("A")},
         "sort",
         {t("localizedCaseInsensitiveCompare")},
         R"({{"a", "A", "b"}, missing value})"},
        {"numbers by value under a text comparison",
         {i(10), i(9)},
         "sort",
         {t("localizedStandardCompare")},
         "{{9, 10}, missing value}"},
        {"a text beside a number stays unsorted",
         {t("b"), i(1), t("a")},
         "sort",
         {},
         R"({{"b", 1, "a"}, missing value})"},
        {"lists stay unsorted", {l({i(2)}), l({i(1)})}, "sort", {}, "{{{2}, {1}}, missing value}"},
    });
}

TEST(ListOperationsTest, JoinAndUniq) {
    expectRows({
        {"join with a separator", {i(1), t("b")}, "join", {t("-")}, R"({{1, "b"}, "1-b"})"},
        {"join without a separator", abc, "join", {}, R"({{"a", "b", "c"}, "abc"})"},
        {"join of an empty list", {}, "join", {t(", ")}, R"({{}, ""})"},
        {"join writes reals as scripts do",
         {r(1.5), t("x")},
         "join",
         {t(" ")},
         R"({{1.5, "x"}, "1.5 x"})"},
        {"uniq keeps first occurrences in order",
         {t("b"), t("a"), t("b"), i(1), r(1.0), t("1"), t("a")},
         "uniq",
         {},
         R"({{"b", "a", 1, "1"}, missing value})"},
        {"uniq compares lists by value",
         {l({i(1)}), l({r(1.0)}), l({i(2)})},
         "uniq",
         {},
         "{{{1}, {2}}, missing value}"},
    });
}

TEST(ListOperationsTest, RegularExpressions) {
    const ScriptList fruit{t("apple"), t("banana"), t("cherry")};
    expectRows({
        {"grep keeps the matching items",
         fruit,
         "grep",
         {t("an")},
         R"({{"banana"}, missing value})"},
        {"notgrep keeps the others",
         fruit,
         "notgrep",
         {t("an")},
         R"({{"apple", "cherry"}, missing value})"},
        {"grep with inline flags", fruit, "grep", {t("(?i)^A")}, R"({{"apple"}, missing value})"},
        {"grep with an invalid pattern leaves the list",
         fruit,
         "grep",
         {t("(")},
         R"({{"apple", "banana", "cherry"}, missing value})"},
        {"grep over an item that is not text leaves the list",
         {t("an"), i(1)},
         "grep",
         {t("an")},
         R"({{"an", 1}, missing value})"},
        {"replacetexttoeveryitem with groups",
         {t("ab"), t("cd")},
         "replacetexttoeveryitem",
         {t("(\\w)(\\w)"), t("$2$1")},
         R"({{"ba", "dc"}, missing value})"},
        {"replacetexttoeveryitem without a template deletes",
         {t("a1"), t("b22")},
         "replacetexttoeveryitem",
         {t("\\d")},
         R"({{"a", "b"}, missing value})"},
        {"replacetexttoeveryitem with a template naming no group leaves the list",
         {t("ab")},
         "replacetexttoeveryitem",
         {t("a"), t("$1")},
         R"({{"ab"}, missing value})"},
    });
}

TEST(ListOperationsTest, Insertion) {
    const ScriptList xyx{t("x"), t("y"), t("x")};
    expectRows({
        {"after every item",
         {t("a"), t("b")},
         "insertaftereveryitem",
         {t("-")},
         R"({{"a", "-", "b", "-"}, missing value})"},
        {"before every item",
         {t("a"), t("b")},
         "insertbeforeeveryitem",
         {i(0)},
         R"({{0, "a", 0, "b"}, missing value})"},
        {"after the item, counted",
         xyx,
         "insertaftertheitem",
         {t("x"), t("-")},
         R"({{"x", "-", "y", "x", "-"}, 2})"},
        {"before the item, counted",
         xyx,
         "insertbefortheitem",
         {t("y"), t("-")},
         R"({{"x", "-", "y", "x"}, 1})"},
        {"no equal item", xyx, "insertaftertheitem", {t("z"), t("-")}, R"({{"x", "y", "x"}, 0})"},
        {"the name is spelled without the second e",
         xyx,
         "insertbeforetheitem",
         {t("y"), t("-")},
         R"({{"x", "y", "x"}, missing value})"},
    });
}

TEST(ListOperationsTest, TextDecoration) {
    expectRows({
        {"append",
         {t("a"), t("b")},
         "appendtexttoeveryitem",
         {t(".txt")},
         R"({{"a.txt", "b.txt"}, missing value})"},
        {"prepend",
         {t("a"), t("b")},
         "prependtexttoeveryitem",
         {t("> ")},
         R"({{"> a", "> b"}, missing value})"},
        {"a number to append is written as text",
         {t("a")},
         "appendtexttoeveryitem",
         {i(1)},
         R"({{"a1"}, missing value})"},
        {"an item that is not text leaves the list",
         {t("a"), i(1)},
         "prependtexttoeveryitem",
         {t("x")},
         R"({{"a", 1}, missing value})"},
    });
}

TEST(ListOperationsTest, Numbering) {
    const ScriptList ab{t("a"), t("b")};
    expectRows({
        {"default format, from 1 by 1",
         ab,
         "prependindextoeveryitem",
         {},
         R"({{"1 : a", "2 : b"}, missing value})"},
        {"format, start and step",
         ab,
         "prependindextoeveryitem",
         {t("%02d. "), i(10), i(5)},
         R"({{"10. a", "15. b"}, missing value})"},
        {"start and step as text, counting down",
         ab,
         "prependindextoeveryitem",
         {t("%d-"), t("3"), t("-2")},
         R"({{"3-a", "1-b"}, missing value})"},
        {"empty texts take the defaults",
         ab,
         "prependindextoeveryitem",
         {t(""), t(""), t("")},
         R"({{"1 : a", "2 : b"}, missing value})"},
        {"a format that is not text takes the default",
         ab,
         "prependindextoeveryitem",
         {i(7)},
         R"({{"1 : a", "2 : b"}, missing value})"},
        {"a format for a text argument leaves the list",
         ab,
         "prependindextoeveryitem",
         {t("%s")},
         R"({{"a", "b"}, missing value})"},
        {"a format with two conversions leaves the list",
         ab,
         "prependindextoeveryitem",
         {t("%d%d")},
         R"({{"a", "b"}, missing value})"},
        {"a number past 32 bits leaves the list",
         ab,
         "prependindextoeveryitem",
         {t("%d"), i(2147483647)},
         R"({{"a", "b"}, missing value})"},
        {"an item that is not text leaves the list",
         {t("a"), i(1)},
         "prependindextoeveryitem",
         {},
         R"({{"a", 1}, missing value})"},
    });
}

TEST(ListOperationsTest, EqualityAndUnknownNames) {
    const ScriptList mixed{i(1), t("a")};
    expectRows({
        {"equal item by item", mixed, "isequaltoarray", {l({r(1.0), t("a")})}, R"({{1, "a"}, 1})"},
        {"a text is not a number",
         mixed,
         "isequaltolist",
         {l({t("1"), t("a")})},
         R"({{1, "a"}, 0})"},
        {"a longer list", mixed, "isequaltolist", {l({i(1), t("a"), t("b")})}, R"({{1, "a"}, 0})"},
        {"the order counts", mixed, "isequaltolist", {l({t("a"), i(1)})}, R"({{1, "a"}, 0})"},
        {"not a list", mixed, "isequaltolist", {t("1a")}, R"({{1, "a"}, 0})"},
        {"operation names in any case", mixed, "IsEqualToList", {l(mixed)}, R"({{1, "a"}, 1})"},
        {"an unknown name changes nothing", mixed, "reverse", {}, R"({{1, "a"}, missing value})"},
    });
}

TEST(ListCommandsTest, PassedListNeedsAListAndAnOperation) {
    RegexCache regexes;
    EXPECT_FALSE(handlePassedList({}, regexes));
    EXPECT_FALSE(handlePassedList({l({i(1)})}, regexes));
    EXPECT_EQ(handlePassedList({t("a"), t("count")}, regexes), ScriptValue::missingValue());
    EXPECT_EQ(sourceText(*handlePassedList({l({i(3), i(1), i(2)}), t("sort")}, regexes)),
              "{{1, 2, 3}, missing value}");
}

class StoredListTest : public ::testing::Test {
  protected:
    std::optional<ScriptValue> run(ScriptList items) {
        return handleStoredList(store_, items, regexes_);
    }
    std::string stored(const char* table, const char* key) {
        return sourceText(*store_.getValue({t(table), t(key)}));
    }

    core::NamedValueStore store_;
    RegexCache regexes_;
};

TEST_F(StoredListTest, ChangesTheStoredListInPlace) {
    EXPECT_EQ(run({t("t"), t("k"), t("push"), t("a")}), ScriptValue::missingValue());
    EXPECT_EQ(run({t("t"), t("k"), t("push"), t("b")}), ScriptValue::missingValue());
    EXPECT_EQ(run({t("t"), t("k"), t("count")}), i(2));
    EXPECT_EQ(run({t("t"), t("k"), t("shift")}), t("a"));
    EXPECT_EQ(stored("t", "k"), R"({"b"})");
}

TEST_F(StoredListTest, CreatesTheTableAndAnEmptyListEvenForAnUnknownOperation) {
    EXPECT_EQ(run({t("new"), t("k"), t("nosuchoperation")}), ScriptValue::missingValue());
    EXPECT_EQ(stored("new", "k"), "{}");
}

TEST_F(StoredListTest, NamesAndKeysThatAreNotTextsNameTheirTextForm) {
    run({i(5), i(7), t("push"), t("x")});
    EXPECT_EQ(stored("5", "7"), R"({"x"})");
}

TEST_F(StoredListTest, AValueThatIsNotAListIsLeftAlone) {
    store_.setValue({t("t"), t("k"), t("text")});
    EXPECT_FALSE(run({t("t"), t("k"), t("push"), t("x")}));
    EXPECT_EQ(stored("t", "k"), R"("text")");
}

TEST_F(StoredListTest, FewerThanThreeItemsDoNothing) {
    EXPECT_FALSE(run({t("t"), t("k")}));
    EXPECT_TRUE(store_.tables().empty());
}

TEST(ListCommandsTest, AnswersBothCommandEvents) {
    core::NamedValueStore store;
    core::CommandOperations operations;
    addListCommands(operations, store);
    auto send = [&](const char* operation, ScriptList items) {
        const std::optional<ScriptValue> answer =
            answerOf(operations, operation, ScriptValue::ofList(std::move(items)));
        return answer ? std::optional(sourceText(*answer)) : std::nullopt;
    };
    EXPECT_EQ(send("handleAppleEvent_ListHandle", {l({t("a")}), t("pop")}), R"({{}, "a"})");
    EXPECT_EQ(send("handleAppleEvent_DictHandleList", {t("t"), t("k"), t("push"), i(1)}),
              "missing value");
    EXPECT_EQ(send("handleAppleEvent_DictHandleList", {t("t"), t("k"), t("grep"), t("(")}),
              "missing value");
    EXPECT_EQ(sourceText(*store.getValue({t("t"), t("k")})), "{1}");
    EXPECT_EQ(send("handleAppleEvent_DictHandleList", {t("t"), t("k")}), std::nullopt);
}

TEST(ValueOrderingTest, ComparisonsAreNamedExactly) {
    EXPECT_EQ(comparisonNamed("compare"), Comparison::Plain);
    EXPECT_EQ(comparisonNamed("caseInsensitiveCompare"), Comparison::CaseInsensitive);
    EXPECT_EQ(comparisonNamed("localizedCaseInsensitiveCompare"),
              Comparison::LocalizedCaseInsensitive);
    EXPECT_EQ(comparisonNamed("localizedStandardCompare"), Comparison::LocalizedStandard);
    EXPECT_EQ(comparisonNamed("Compare"), std::nullopt);
    EXPECT_EQ(comparisonNamed(""), std::nullopt);
}

TEST(ValueOrderingTest, ComparesTextsAndNumbers) {
    struct Case {
        const char* name;
        Comparison comparison;
        ScriptValue a, b;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"plain: upper case first", Comparison::Plain, t("apple"), t("Banana"), 1},
        {"case-insensitive", Comparison::CaseInsensitive, t("apple"), t("Banana"), -1},
        {"case-insensitive: equal but for case", Comparison::CaseInsensitive, t("abc"), t("ABC"),
         0},
        {"localized: equal but for case", Comparison::LocalizedCaseInsensitive, t("abc"), t("ABC"),
         0},
        {"localized: accents count", Comparison::LocalizedCaseInsensitive, t("e"), t("\u00e9"), -1},
        {"standard: digit runs by value", Comparison::LocalizedStandard, t("x9"), t("x10"), -1},
        {"plain: digits one by one", Comparison::Plain, t("x9"), t("x10"), 1},
        {"numbers of different kinds", Comparison::Plain, i(1), r(1.0), 0},
        {"numbers by value", Comparison::CaseInsensitive, r(-0.5), i(0), -1},
        {"large integers keep their precision", Comparison::Plain,
         ScriptValue::ofInt64((int64_t(1) << 53) + 1), ScriptValue::ofInt64(int64_t(1) << 53), 1},
        {"a text and a number have no order", Comparison::Plain, t("1"), i(1), std::nullopt},
        {"lists have no order", Comparison::Plain, l({}), l({}), std::nullopt},
    };
    for (const Case& c : cases) {
        const ValueComparator comparator(c.comparison);
        const std::optional<int> order = comparator.compare(c.a, c.b);
        EXPECT_EQ(order ? std::optional((*order > 0) - (*order < 0)) : std::nullopt, c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace quorvik::commands
