#include "commands/record_commands.h"

#include <gtest/gtest.h>

#include "../support/script_values.h"
#include "core/value/value_description.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

std::string answerText(const std::optional<ScriptValue>& answer) {
    return answer ? sourceText(*answer) : "(none)";
}

// Each operation on a copy of {b:1, a:"x", C:1}: the record after it and the result.
TEST(RecordCommands, RecordOperationsOnAPassedRecord) {
    const ScriptValue given = record(
        {{"b", ScriptValue::ofInteger(1)}, {"a", text("x")}, {"C", ScriptValue::ofInteger(1)}});
    struct Row {
        ScriptList arguments;  // the operation and A1, A2
        const char* answer;    // {the record after, the result}
    };
    const Row rows[] = {
        {{text("objectForKey"), text("a")}, R"({{b:1, a:"x", C:1}, "x"})"},
        {{text("objectforkey"), text("A")}, R"({{b:1, a:"x", C:1}, missing value})"},  // exact keys
        {{text("allKeysForObject"), ScriptValue::ofReal(1.0)},
         R"({{b:1, a:"x", C:1}, {"b", "C"}})"},
        {{text("allkeysforobject"), text("1")},
         R"({{b:1, a:"x", C:1}, {}})"},  // a text is no number
        {{text("setObjectForKey"), text("v"), text("k")},
         R"({{b:1, a:"x", C:1, k:"v"}, missing value})"},
        {{text("setobjectforkey"), text("y"), text("a")}, R"({{b:1, a:"y", C:1}, missing value})"},
        {{text("removeObjectForKey"), text("b")}, R"({{a:"x", C:1}, missing value})"},
        {{text("count")}, R"({{b:1, a:"x", C:1}, 3})"},
        {{text("setDict"), record({{"z", text("new")}})}, R"({{z:"new"}, missing value})"},
        {{text("setdictionary"), text("no record")}, R"({{b:1, a:"x", C:1}, missing value})"},
        {{text("setDict"), ScriptValue::ofList({})}, R"({{}, missing value})"},  // {} is a record
        {{text("setDict"), ScriptValue::ofList({text("z")})},
         R"({{b:1, a:"x", C:1}, missing value})"},
        {{text("removeAllObjects")}, R"({{}, missing value})"},
        {{text("removeObjectsForKeys"), ScriptValue::ofList({text("a"), text("C"), text("none")})},
         R"({{b:1}, missing value})"},
        {{text("removeobjectsforkeys"), text("a")}, R"({{b:1, a:"x", C:1}, missing value})"},
        {{text("allKeys"), text("compare")}, R"({{b:1, a:"x", C:1}, {"C", "a", "b"}})"},
        {{text("allkeys"), text("caseInsensitiveCompare")},
         R"({{b:1, a:"x", C:1}, {"a", "b", "C"}})"},
        {{text("allkeys"), text("")}, R"({{b:1, a:"x", C:1}, {"b", "a", "C"}})"},  // unsorted
        {{text("allValues"), text("compare")},
         R"({{b:1, a:"x", C:1}, {1, "x", 1}})"},  // mixed: unsorted
        {{text("isEqualToDictionary"),
          record(
              {{"C", ScriptValue::ofReal(1)}, {"a", text("x")}, {"b", ScriptValue::ofInteger(1)}})},
         R"({{b:1, a:"x", C:1}, 1})"},
        {{text("isequaltorecord"), record({{"a", text("X")}})}, R"({{b:1, a:"x", C:1}, 0})"},
        {{text("isequaltorecord"), text("x")}, R"({{b:1, a:"x", C:1}, 0})"},
        {{text("isequaltorecord"), ScriptValue::ofList({})}, R"({{b:1, a:"x", C:1}, 0})"},
        {{text("unknown")}, R"({{b:1, a:"x", C:1}, missing value})"},
    };
    for (const Row& row : rows) {
        ScriptList items{given};
        items.insert(items.end(), row.arguments.begin(), row.arguments.end());
        EXPECT_EQ(answerText(handlePassedRecord(items)), row.answer)
            << sourceText(row.arguments[0]);
    }
    EXPECT_EQ(answerText(handlePassedRecord({given})), "(none)");
    EXPECT_EQ(answerText(handlePassedRecord({text("x"), text("count")})), "missing value");
}

// A script writes an empty record as {}: where a record is expected it reads as one.
TEST(RecordCommands, AnEmptyListIsTheEmptyRecord) {
    const ScriptValue empty = ScriptValue::ofList({});
    struct Row {
        ScriptList items;
        const char* answer;
    };
    const Row rows[] = {
        {{empty, text("count")}, "{{}, 0}"},
        {{empty, text("setObjectForKey"), text("v"), text("k")}, R"({{k:"v"}, missing value})"},
        {{empty, text("isEqualToDictionary"), empty}, "{{}, 1}"},
        {{empty, text("isEqualToDictionary"), ScriptValue::ofRecord(ScriptRecord())}, "{{}, 1}"},
        {{ScriptValue::ofList({empty}), text("count")}, "missing value"},  // not empty
    };
    for (const Row& row : rows) {
        EXPECT_EQ(answerText(handlePassedRecord(row.items)), row.answer)
            << sourceText(ScriptValue::ofList(row.items));
    }
    core::NamedValueStore store;
    store.table("t").set("e", empty);
    EXPECT_EQ(answerText(handleStoredRecord(
                  store, {text("t"), text("e"), text("setobjectforkey"), text("v"), text("k")})),
              "missing value");
    EXPECT_EQ(sourceText(*store.table("t").find("e")), R"({k:"v"})");
}

TEST(RecordCommands, StoredRecords) {
    core::NamedValueStore store;
    EXPECT_EQ(answerText(handleStoredRecord(
                  store, {text("t"), text("r"), text("setobjectforkey"), text("v"), text("k")})),
              "missing value");
    EXPECT_EQ(answerText(handleStoredRecord(
                  store, {text("t"), text("r"), text("objectforkey"), text("k")})),
              R"("v")");
    EXPECT_EQ(sourceText(*store.table("t").find("r")), R"({k:"v"})");
    // No value yet: an empty record is stored, even for an unknown operation.
    EXPECT_EQ(answerText(handleStoredRecord(store, {text("t"), text("new"), text("what")})),
              "missing value");
    EXPECT_EQ(sourceText(*store.table("t").find("new")), "{}");
    // A value that is no record: no answer, left as it is.
    store.table("t").set("s", text("text"));
    EXPECT_EQ(answerText(handleStoredRecord(store, {text("t"), text("s"), text("count")})),
              "(none)");
    EXPECT_EQ(sourceText(*store.table("t").find("s")), R"("text")");
    EXPECT_EQ(answerText(handleStoredRecord(store, {text("t"), text("r")})), "(none)");
    // Numbers name tables and keys by their text.
    handleStoredRecord(store,
                       {ScriptValue::ofInteger(3), ScriptValue::ofInteger(4), text("count")});
    EXPECT_TRUE(store.table("3").find("4"));
}

TEST(RecordCommands, StoredTexts) {
    core::NamedValueStore store;
    struct Row {
        ScriptList items;
        const char* answer;
        const char* stored;  // under {"t", "s"} afterwards
    };
    const Row rows[] = {
        {{text("t"), text("s"), text("append"), text("a")}, R"("a")", R"("a")"},  // no value yet
        {{text("t"), text("s"), text("APPEND"), text("b")}, R"("ab")", R"("ab")"},
        {{text("t"), text("s"), text("append"), ScriptValue::ofInteger(3)}, R"("ab3")", R"("ab3")"},
        {{text("t"), text("s"), text("append")}, R"("ab3")", R"("ab3")"},
        {{text("t"), text("s"), text("trim")}, "missing value", R"("ab3")"},
        {{text("t"), text("s")}, "(none)", R"("ab3")"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(answerText(handleStoredText(store, row.items)), row.answer);
        EXPECT_EQ(sourceText(*store.table("t").find("s")), row.stored);
    }
    store.table("t").set("fruit", text("apple"));
    const std::pair<const char*, const char*> comparisons[] = {
        {"", "1"},  // plain: upper-case letters order first
        {"compare", "1"},
        {"caseInsensitiveCompare", "-1"},
        {"localizedCaseInsensitiveCompare", "-1"},
    };
    for (const auto& [ordering, answer] : comparisons) {
        EXPECT_EQ(answerText(handleStoredText(store, {text("t"), text("fruit"), text("compare"),
                                                      text("Banana"), text(ordering)})),
                  answer)
            << ordering;
    }
    EXPECT_EQ(answerText(handleStoredText(
                  store, {text("t"), text("fruit"), text("compare"), text("apple")})),
              "0");
    store.table("t").set("n", ScriptValue::ofInteger(1));
    EXPECT_EQ(
        answerText(handleStoredText(store, {text("t"), text("n"), text("append"), text("x")})),
        "missing value");
    EXPECT_EQ(sourceText(*store.table("t").find("n")), "1");
}

}  // namespace
}  // namespace quorvik::commands
