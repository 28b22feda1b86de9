#include "core/store/named_value_store.h"

#include <gtest/gtest.h>

#include "core/store/text_sorting.h"
#include "core/value/value_description.h"

namespace quorvik::core {
namespace {

ScriptValue text(const char* value) {
    return ScriptValue::ofText(value);
}

std::string answer(const std::optional<ScriptValue>& value) {
    return value ? sourceText(*value) : "(none)";
}

TEST(NamedValueStore, ValuesAreSetAndReadByTableAndKey) {
    NamedValueStore store;
    store.setValue({text("prefs"), text("count"), ScriptValue::ofInteger(7)});
    EXPECT_EQ(answer(store.getValue({text("prefs"), text("count")})), "7");
    // Names and keys given as numbers are their descriptions: 5 and "5" are one key.
    store.setValue({ScriptValue::ofInteger(5), ScriptValue::ofInteger(5), text("five")});
    EXPECT_EQ(answer(store.getValue({text("5"), text("5")})), "\"five\"");

    const struct {
        const char* name;
        ScriptList items;
        std::string expected;
    } reads[] = {
        {"absent key, with a default", {text("prefs"), text("x"), text("d")}, "\"d\""},
        {"absent key, no default", {text("prefs"), text("x")}, "missing value"},
        {"items after the default are ignored",
         {text("prefs"), text("count"), text("d"), text("e")},
         "7"},
        {"one item answers nothing", {text("prefs")}, "(none)"},
    };
    for (const auto& read : reads) {
        EXPECT_EQ(answer(store.getValue(read.items)), read.expected) << read.name;
    }
}

TEST(NamedValueStore, GetListAnswersAnEmptyListForAnAbsentKey) {
    NamedValueStore store;
    store.setValue({text("t"), text("name"), text("Ann")});
    EXPECT_EQ(answer(store.getList({text("t"), text("absent")})), "{}");
    EXPECT_EQ(answer(store.getList({text("t"), text("name")})), "\"Ann\"");
    EXPECT_EQ(answer(store.getList({text("t"), text("name"), text("extra")})), "(none)");
}

TEST(NamedValueStore, WrongItemCountsDoNothing) {
    NamedValueStore store;
    store.setValue({text("t"), text("k"), text("v"), text("extra")});
    store.setValue({text("t"), text("k")});
    EXPECT_EQ(answer(store.getValue({text("t"), text("k")})), "missing value");
    store.setValue({text("t"), text("k"), text("v")});
    store.deleteValue({text("t")});
    store.deleteAllValue({text("t"), text("k")});
    EXPECT_EQ(answer(store.getValue({text("t"), text("k")})), "\"v\"");
    EXPECT_EQ(answer(store.allKeys({})), "(none)");
}

TEST(NamedValueStore, DeletingKeepsTheTableAndInitRemovesAll) {
    NamedValueStore store;
    store.setValue({text("t"), text("a"), text("1")});
    store.setValue({text("t"), text("b"), text("2")});
    store.deleteValue({text("t"), text("a")});
    EXPECT_EQ(answer(store.allKeys({text("t")})), "{\"b\"}");
    store.deleteAllValue({text("t")});
    EXPECT_EQ(answer(store.allKeys({text("t")})), "{}");
    EXPECT_EQ(store.tables().count("t"), 1u);
    store.init();
    EXPECT_TRUE(store.tables().empty());
    EXPECT_EQ(answer(store.allKeys({text("other")})), "{}");  // and makes that table
    EXPECT_EQ(store.tables().count("other"), 1u);
}

TEST(NamedValueStore, ListingsFollowTheNamedOrdering) {
    NamedValueStore store;
    for (const char* key : {"b", "C", "a"})
        store.setValue({text("t"), text(key), text(key)});
    // Upper case first only in the plain ordering, whatever the user's language (the C
    // locale's collation would put it first as well).
    const std::pair<const char*, const char*> orderings[] = {
        {"caseInsensitiveCompare", "{\"a\", \"b\", \"C\"}"},
        {"compare", "{\"C\", \"a\", \"b\"}"},
        {"localizedCaseInsensitiveCompare", "{\"a\", \"b\", \"C\"}"},
        {"unknown", "{\"b\", \"C\", \"a\"}"},  // the table's own order
    };
    for (const auto& [ordering, expected] : orderings) {
        EXPECT_EQ(answer(store.allKeys({text("t"), text(ordering)})), expected) << ordering;
    }
    EXPECT_EQ(answer(store.allKeys({text("t")})), "{\"b\", \"C\", \"a\"}");

    store.setValue({text("n"), text("item10"), ScriptValue::ofInteger(10)});
    store.setValue({text("n"), text("item9"), ScriptValue::ofReal(9.5)});
    EXPECT_EQ(answer(store.allKeys({text("n"), text("localizedStandardCompare")})),
              "{\"item9\", \"item10\"}");
    EXPECT_EQ(answer(store.allKeys({text("n"), text("compare")})), "{\"item10\", \"item9\"}");
    EXPECT_EQ(answer(store.allValues({text("n"), text("compare")})), "{9.5, 10}");
    // Values of different kinds stay in the table's order.
    store.setValue({text("n"), text("x"), text("text")});
    EXPECT_EQ(answer(store.allValues({text("n"), text("compare")})), "{10, 9.5, \"text\"}");
}

TEST(NamedValueStore, TemporaryTablesAreNamedTempOrTmpAndASeparator) {
    const std::pair<const char*, bool> names[] = {
        {"temp-data", true}, {"Tmp_x", true}, {"TEMP", true},   {"tmp y", true},
        {"tempData", false}, {"tmpl", false}, {"atemp", false}, {"", false},
    };
    for (const auto& [name, temporary] : names) {
        EXPECT_EQ(NamedValueStore::isTemporaryTableName(name), temporary) << name;
    }
    NamedValueStore store;
    store.setValue({text("temp-data"), text("k"), text("v")});
    store.setValue({text("tempData"), text("k"), text("v")});
    store.removeTemporaryTables();
    EXPECT_EQ(store.tables().size(), 1u);
    EXPECT_EQ(store.tables().count("tempData"), 1u);
}

}  // namespace
}  // namespace quorvik::core
