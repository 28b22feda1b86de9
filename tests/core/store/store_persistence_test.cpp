#include "core/store/store_persistence.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../support/scoped_environment.h"
#include "core/descriptor/flatten.h"
#include "core/value/value_description.h"

namespace quorvik::core {
namespace {

namespace fs = std::filesystem;

ScriptValue text(const char* value) {
    return ScriptValue::ofText(value);
}

ScriptRecord labelled(std::initializer_list<std::pair<std::string, ScriptValue>> fields) {
    ScriptRecord record;
    for (const auto& [label, value] : fields)
        record.set(label, value);
    return record;
}

ScriptRecord coded(std::initializer_list<std::pair<FourCharCode, ScriptValue>> fields) {
    ScriptRecord record;
    for (const auto& [code, value] : fields)
        record.set(RecordKey::code(code), value);
    return record;
}

// The store saved into a property list file's text and read back into a new store.
NamedValueStore throughFile(const NamedValueStore& store) {
    const Result<plist::Value> read =
        plist::readPropertyList(plist::writeXmlPropertyList(storeToPropertyList(store)));
    EXPECT_TRUE(read.ok());
    NamedValueStore loaded;
    if (read) loadStore(loaded, *read);
    return loaded;
}

const ScriptValue* valueIn(const NamedValueStore& store, const std::string& table,
                           const std::string& key) {
    const auto found = store.tables().find(table);
    return found == store.tables().end() ? nullptr : found->second.find(key);
}

std::string fileContents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

TEST(StorePersistence, EveryKindOfValueRoundTrips) {
    using Type = plist::Value::Type;
    const struct {
        const char* name;
        ScriptValue value;
        Type savedAs;
        // For numbers: the kind read back (integers come back as Int32 when they fit).
        std::optional<NumberKind> readKind;
    } cases[] = {
        {"text", text("héllo & <you>"), Type::String, {}},
        {"empty text", text(""), Type::String, {}},
        {"boolean", ScriptValue::ofBoolean(true), Type::Boolean, NumberKind::Boolean},
        {"int16", ScriptValue::ofNumber(Number::int16(-5)), Type::Integer, NumberKind::Int32},
        {"int32", ScriptValue::ofInteger(7), Type::Integer, NumberKind::Int32},
        {"uint32", ScriptValue::ofNumber(Number::uint32(4000000000u)), Type::Integer,
         NumberKind::Int64},
        {"int64 beyond 32 bits", ScriptValue::ofInt64(int64_t(1) << 40), Type::Integer,
         NumberKind::Int64},
        {"int64 within 32 bits", ScriptValue::ofInt64(-12), Type::Integer, NumberKind::Int32},
        {"float32", ScriptValue::ofNumber(Number::float32(1.5f)), Type::Real, NumberKind::Float64},
        {"float64", ScriptValue::ofReal(0.1), Type::Real, NumberKind::Float64},
        {"list",
         ScriptValue::ofList({ScriptValue::ofInteger(1), text("a"), ScriptValue::ofList({})}),
         Type::Array,
         {}},
        {"labelled record",
         ScriptValue::ofRecord(
             labelled({{"name", text("Ann")}, {"age", ScriptValue::ofInteger(3)}})),
         Type::Dictionary,
         {}},
        {"empty record", ScriptValue::ofRecord({}), Type::Dictionary, {}},
        {"missing value", ScriptValue::missingValue(), Type::Dictionary, {}},
        {"null", ScriptValue::null(), Type::Dictionary, {}},
        {"constant", ScriptValue::ofConstant("pnam"_4cc), Type::Dictionary, {}},
        {"record of codes",
         ScriptValue::ofRecord(
             coded({{"abcd"_4cc, text("x")}, {"wxyz"_4cc, ScriptValue::ofInteger(2)}})),
         Type::Dictionary,
         {}},
        {"record of codes and labels",
         ScriptValue::ofRecord([] {
             ScriptRecord record = labelled({{"name", text("x")}});
             record.set(RecordKey::code("abcd"_4cc), text("y"));
             return record;
         }()),
         Type::Dictionary,
         {}},
        {"list holding missing value and null",
         ScriptValue::ofList({ScriptValue::missingValue(), ScriptValue::null(), text("x")}),
         Type::Array,
         {}},
        {"labelled record holding a record of codes",
         ScriptValue::ofRecord(labelled(
             {{"inner",
               ScriptValue::ofRecord(coded({{"abcd"_4cc, ScriptValue::missingValue()}}))}})),
         Type::Dictionary,
         {}},
    };
    NamedValueStore store;
    for (const auto& c : cases)
        store.table("kinds").set(c.name, c.value);

    const plist::Value saved = storeToPropertyList(store);
    const NamedValueStore loaded = throughFile(store);
    for (const auto& c : cases) {
        const plist::Value* form =
            saved.asDictionary()->find("kinds")->asDictionary()->find(c.name);
        ASSERT_NE(form, nullptr) << c.name;
        EXPECT_EQ(form->type(), c.savedAs) << c.name;
        const ScriptValue* back = valueIn(loaded, "kinds", c.name);
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(*back, c.value) << c.name << ": " << sourceText(*back);
        if (c.readKind) {
            ASSERT_NE(back->number(), nullptr) << c.name;
            EXPECT_EQ(back->number()->kind(), *c.readKind) << c.name;
        }
    }
}

TEST(StorePersistence, ValuesWithoutAPropertyListFormAreWrappedAsFlatDescriptors) {
    NamedValueStore store;
    store.table("t").set("m", ScriptValue::missingValue());
    store.table("t").set("l", ScriptValue::ofList({ScriptValue::null()}));
    const plist::Value saved = storeToPropertyList(store);
    const plist::Dictionary& table = *saved.asDictionary()->find("t")->asDictionary();

    // The value itself is wrapped: one key holding the flat bytes.
    const plist::Dictionary* wrapper = table.find("m")->asDictionary();
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(wrapper->size(), 1u);
    const plist::Value* bytes = wrapper->find(kDescriptorWrapperKey);
    ASSERT_NE(bytes, nullptr);
    ASSERT_NE(bytes->asData(), nullptr);
    EXPECT_TRUE(unflatten(*bytes->asData()).ok());

    // Inside a list only the item is wrapped; the list stays an array.
    const plist::Array* list = table.find("l")->asArray();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_NE((*list)[0].asDictionary()->find(kDescriptorWrapperKey), nullptr);
}

TEST(StorePersistence, ReadsPropertyListValuesThatScriptsDoNotHave) {
    using plist::Value;
    plist::Dictionary badWrapper;
    badWrapper.set(std::string(kDescriptorWrapperKey), Value::ofData("not flat"));
    plist::Dictionary wrapperWithString;
    wrapperWithString.set(std::string(kDescriptorWrapperKey), Value::ofString("plain"));
    plist::Dictionary table;
    table.set("date", Value::ofDate(378064800));
    table.set("data", Value::ofData("Hello"));
    table.set("big", Value::ofInteger(int64_t(1) << 40));
    table.set("bad wrapper", Value::ofDictionary(badWrapper));
    table.set("wrapper key holding text", Value::ofDictionary(wrapperWithString));
    table.set("list with a bad wrapper",
              Value::ofArray({Value::ofInteger(1), Value::ofDictionary(badWrapper)}));
    plist::Dictionary tables;
    tables.set("t", Value::ofDictionary(table));
    tables.set("not a table", Value::ofString("x"));

    NamedValueStore store;
    store.table("kept").set("k", text("v"));
    loadStore(store, Value::ofDictionary(tables));

    const struct {
        const char* key;
        std::optional<std::string> expected;  // in source form; nothing when left out
    } cases[] = {
        {"date", "\"2012-12-24T18:00:00Z\""},
        {"data", "\"SGVsbG8=\""},
        {"big", "1099511627776"},
        {"bad wrapper", std::nullopt},
        {"wrapper key holding text", "{|quorvik-descriptor|:\"plain\"}"},
        {"list with a bad wrapper", std::nullopt},
    };
    for (const auto& c : cases) {
        const ScriptValue* value = valueIn(store, "t", c.key);
        if (!c.expected) {
            EXPECT_EQ(value, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(value, nullptr) << c.key;
        EXPECT_EQ(sourceText(*value), *c.expected) << c.key;
    }
    EXPECT_EQ(valueIn(store, "t", "big")->number()->kind(), NumberKind::Int64);
    EXPECT_EQ(store.tables().count("not a table"), 0u);
    EXPECT_NE(valueIn(store, "kept", "k"), nullptr);

    // A "Dict" that is no dictionary loads nothing and leaves the store as it was.
    loadStore(store, Value::ofArray({}));
    EXPECT_EQ(store.tables().size(), 2u);
}

TEST(StorePersistence, AValueThatCannotBeSavedIsLeftOutOfItsTable) {
    // A code key 'usrf' has no descriptor form: it would pose as the user fields.
    const ScriptRecord unsendable = coded({{"usrf"_4cc, text("y")}});
    NamedValueStore store;
    store.table("t").set("unsendable", ScriptValue::ofRecord(unsendable));
    store.table("t").set("inside a list", ScriptValue::ofList({ScriptValue::ofRecord(unsendable)}));
    store.table("t").set("fine", text("ok"));
    const NamedValueStore loaded = throughFile(store);
    EXPECT_EQ(valueIn(loaded, "t", "unsendable"), nullptr);
    EXPECT_EQ(valueIn(loaded, "t", "inside a list"), nullptr);
    ASSERT_NE(valueIn(loaded, "t", "fine"), nullptr);
}

using quorvik::testing::ScopedEnvironment;

TEST(UserDefaults, PathFollowsTheXdgRulesAndStaysInItsFolder) {
    const struct {
        const char* configHome;  // nullptr: unset
        const char* identifier;
        const char* expected;
    } cases[] = {
        {"/xdg", "com.example.clock", "/xdg/quorvik/com.example.clock.plist"},
        {nullptr, "com.example.clock", "/home/ann/.config/quorvik/com.example.clock.plist"},
        {"", "com.example.clock", "/home/ann/.config/quorvik/com.example.clock.plist"},
        {"relative/config", "x", "/home/ann/.config/quorvik/x.plist"},
        {"/xdg", "../../etc/passwd", "/xdg/quorvik/.._.._etc_passwd.plist"},
        {"/xdg", "a/b", "/xdg/quorvik/a_b.plist"},
        {"/xdg", "", "/xdg/quorvik/_.plist"},
        {"/xdg", ".", "/xdg/quorvik/_.plist"},
        {"/xdg", "..", "/xdg/quorvik/_.plist"},
    };
    ScopedEnvironment environment;
    environment.set("HOME", "/home/ann");
    for (const auto& c : cases) {
        environment.set("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(UserDefaults::pathFor(c.identifier), c.expected)
            << (c.configHome ? c.configHome : "(unset)") << " " << c.identifier;
    }
}

class UserDefaultsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvik-defaults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> filesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(UserDefaultsFiles, TheStoreSurvivesARestart) {
    const std::string path = (folder_ / "config" / "quorvik" / "com.example.clock.plist").string();
    {
        NamedValueStore store;
        store.setValue({text("prefs"), text("count"), ScriptValue::ofInteger(7)});
        UserDefaults defaults(path);
        ASSERT_TRUE(loadStoreFromDefaults(store, defaults).ok());  // no file yet
        const Result<void> saved = saveStoreToDefaults(store, defaults);
        ASSERT_TRUE(saved.ok()) << saved.error().message;
    }
    // The folders made for the file are private.
    struct stat status {};
    ASSERT_EQ(::stat((folder_ / "config").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    NamedValueStore store;
    UserDefaults defaults(path);
    ASSERT_TRUE(loadStoreFromDefaults(store, defaults).ok());
    EXPECT_EQ(sourceText(*store.getValue({text("prefs"), text("count")})), "7");
}

TEST_F(UserDefaultsFiles, TemporaryTablesAreNotSaved) {
    NamedValueStore store;
    for (const char* name :
         {"TMP_cache", "temp", "Tmp data", "temp-data", "tempData", "template", "tmpfile"}) {
        store.setValue({text(name), text("k"), text("v")});
    }
    UserDefaults defaults((folder_ / "d.plist").string());
    ASSERT_TRUE(saveStoreToDefaults(store, defaults).ok());

    UserDefaults reread((folder_ / "d.plist").string());
    ASSERT_TRUE(reread.load().ok());
    std::vector<std::string> saved;
    for (const auto& entry : *reread.value("Dict")->asDictionary())
        saved.push_back(entry.key);
    EXPECT_EQ(saved, (std::vector<std::string>{"tempData", "template", "tmpfile"}));
}

TEST_F(UserDefaultsFiles, OtherKeysInTheFileSurviveASave) {
    const fs::path path = folder_ / "d.plist";
    writeFile(path, plist::writeXmlPropertyList(plist::Value::ofDictionary([] {
                  plist::Dictionary other;
                  other.set("WindowFrame", plist::Value::ofString("0 0 100 100"));
                  other.set("Dict", plist::Value::ofString("replaced by the save"));
                  return other;
              }())));
    NamedValueStore store;
    UserDefaults defaults(path.string());
    ASSERT_TRUE(loadStoreFromDefaults(store, defaults).ok());
    store.setValue({text("t"), text("k"), text("v")});
    ASSERT_TRUE(saveStoreToDefaults(store, defaults).ok());

    UserDefaults reread(path.string());
    ASSERT_TRUE(reread.load().ok());
    ASSERT_NE(reread.value("WindowFrame"), nullptr);
    EXPECT_EQ(*reread.value("WindowFrame")->asString(), "0 0 100 100");
    ASSERT_NE(reread.value("Dict")->asDictionary(), nullptr);
    EXPECT_NE(reread.value("Dict")->asDictionary()->find("t"), nullptr);
}

TEST_F(UserDefaultsFiles, AnUnreadableFileIsKeptAsideAndReported) {
    const struct {
        const char* name;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"broken XML", "<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
        {"no dictionary at the top", "<plist><string>x</string></plist>", "holds no dictionary"},
        {"binary garbage", "bplist00\x01\x02", "too short"},
    };
    const fs::path path = folder_ / "d.plist";
    const fs::path aside = folder_ / "d.plist.unreadable";
    for (const auto& c : cases) {
        writeFile(aside, "an older unreadable file");
        writeFile(path, c.contents);
        UserDefaults defaults(path.string());
        const Result<void> loaded = defaults.load();
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_NE(loaded.error().message.find(c.reason), std::string::npos)
            << c.name << ": " << loaded.error().message;
        EXPECT_NE(loaded.error().message.find("kept as " + aside.string()), std::string::npos)
            << c.name << ": " << loaded.error().message;
        EXPECT_EQ(defaults.value("Dict"), nullptr) << c.name;
        EXPECT_FALSE(fs::exists(path)) << c.name;
        EXPECT_EQ(fileContents(aside), c.contents) << c.name;

        // Saving now writes a new file and leaves the old contents where they were put.
        defaults.setValue("Dict", plist::Value::ofDictionary({}));
        ASSERT_TRUE(defaults.synchronize().ok()) << c.name;
        EXPECT_TRUE(defaults.load().ok()) << c.name;
        EXPECT_EQ(fileContents(aside), c.contents) << c.name;
    }
}

TEST_F(UserDefaultsFiles, AFileThatCannotBeMovedAsideIsNeverSavedOver) {
    // A folder named like the aside file, with something in it, makes the rename fail.
    const fs::path path = folder_ / "d.plist";
    fs::create_directories(folder_ / "d.plist.unreadable" / "inside");
    writeFile(path, "<plist><broken");
    UserDefaults defaults(path.string());
    const Result<void> loaded = defaults.load();
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().message.find("will not be saved over"), std::string::npos)
        << loaded.error().message;
    EXPECT_FALSE(defaults.synchronize().ok());
    EXPECT_EQ(fileContents(path), "<plist><broken");
}

TEST_F(UserDefaultsFiles, AFailedSaveLeavesNothingHalfWritten) {
    // A file where a folder should be: the folder cannot be made.
    writeFile(folder_ / "blocker", "x");
    UserDefaults blocked((folder_ / "blocker" / "quorvik" / "d.plist").string());
    blocked.setValue("Dict", plist::Value::ofDictionary({}));
    const Result<void> saved = blocked.synchronize();
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().message.find("cannot create the folder"), std::string::npos)
        << saved.error().message;
    EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{"blocker"}));
    EXPECT_EQ(fileContents(folder_ / "blocker"), "x");

    // A folder where the file should be: the write fails and no temporary file remains.
    fs::create_directories(folder_ / "target.plist" / "inside");
    UserDefaults unwritable((folder_ / "target.plist").string());
    unwritable.setValue("Dict", plist::Value::ofDictionary({}));
    EXPECT_FALSE(unwritable.synchronize().ok());
    EXPECT_EQ(filesIn(folder_), (std::vector<std::string>{"blocker", "target.plist"}));
}

}  // namespace
}  // namespace quorvik::core
