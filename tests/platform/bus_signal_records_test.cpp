// A signal's arguments as a script's record: what is kept, how it is keyed, what is dropped,
// and the bounds on what one signal may cost. Arguments are written in GVariant's text form.
#include "platform/bus_signal_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "../support/script_values.h"
#include "platform/glib_handles.h"

namespace quorvik::platform {
namespace {

using namespace bus_signal_limits;
using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::real;
using quorvik::testing::text;

VariantRef parsed(const char* form) {
    ErrorSlot error;
    VariantRef value =
        VariantRef::adopt(g_variant_parse(nullptr, form, nullptr, nullptr, error.out()));
    EXPECT_TRUE(value) << form << ": " << error.message();
    return value;
}

// A tuple of the arguments, each taken.
VariantRef tuple(std::initializer_list<GVariant*> arguments) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_TUPLE);
    for (GVariant* argument : arguments)
        g_variant_builder_add_value(&builder, argument);
    return VariantRef::adopt(g_variant_builder_end(&builder));
}

GVariant* textOfLength(size_t bytes) {
    return g_variant_new_string(std::string(bytes, 'x').c_str());
}

TEST(BusSignalRecords, ArgumentsAreKeptAsTextsAndNumbers) {
    struct Case {
        const char* arguments;
        ScriptRecord expected;
    };
    const Case cases[] = {
        {"()", {}},
        {"('x', 5)", labelled({{"arg0", text("x")}, {"arg1", integer(5)}})},
        {"(objectpath '/a/b', signature 'a{sv}')",
         labelled({{"arg0", text("/a/b")}, {"arg1", text("a{sv}")}})},
        {"(byte 0x07, int16 -3, uint16 65535, int32 -7, 2.5, true, false)",
         labelled({{"arg0", integer(7)},
                   {"arg1", integer(-3)},
                   {"arg2", integer(65535)},
                   {"arg3", integer(-7)},
                   {"arg4", real(2.5)},
                   {"arg5", ScriptValue::ofBoolean(true)},
                   {"arg6", ScriptValue::ofBoolean(false)}})},
        {"(uint32 4000000000, int64 -5000000000, uint64 42)",
         labelled({{"arg0", ScriptValue::ofInt64(4000000000)},
                   {"arg1", ScriptValue::ofInt64(-5000000000)},
                   {"arg2", integer(42)}})},
        {"('', 'héllo ✓')", labelled({{"arg0", text("")}, {"arg1", text("héllo ✓")}})},
        // Variants count as what they hold.
        {"(<'x'>, <<int32 5>>)", labelled({{"arg0", text("x")}, {"arg1", integer(5)}})},
        // Dictionaries with text keys are spread; the others keep their positions.
        {"({'who': <'x'>, 'n': <int32 3>},)", labelled({{"who", text("x")}, {"n", integer(3)}})},
        {"(@a{ss} {'a': 'b'}, @a{sx} {'big': 7})",
         labelled({{"a", text("b")}, {"big", integer(7)}})},
        {"('first', {'k': <'v'>}, 'third')",
         labelled({{"arg0", text("first")}, {"k", text("v")}, {"arg2", text("third")}})},
        {"(<{'k': <'v'>}>,)", labelled({{"k", text("v")}})},
        {"(@a{sv} {},)", {}},
        // A later entry of a key replaces the earlier.
        {"({'arg1': <'dict'>}, 'positional')", labelled({{"arg1", text("positional")}})},
        {"({'k': <'a'>}, {'k': <'b'>})", labelled({{"k", text("b")}})},
        // What a script cannot hold is dropped, in a dictionary too.
        {"(['a', 'b'], ('s', 1), {1: 'x'}, @ms 'x', @mi nothing, handle 3, 'kept')",
         labelled({{"arg6", text("kept")}})},
        {"({'title': <'t'>, 'nested': <{'inner': <'i'>}>, 'list': <['a']>, 'pair': <(1, 2)>},)",
         labelled({{"title", text("t")}})},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        const VariantRef arguments = parsed(row.arguments);
        EXPECT_EQ(recordOfSignalArguments(arguments.get()), row.expected);
    }
}

TEST(BusSignalRecords, SixtyFourBitIntegersKeepEveryBit) {
    const VariantRef arguments = parsed(
        "(int64 9223372036854775807, int64 -9223372036854775808, "
        "uint64 9223372036854775808, uint64 18446744073709551615)");
    const ScriptRecord record = recordOfSignalArguments(arguments.get());
    ASSERT_EQ(record.size(), 4u);
    const Number* largest = record.find("arg0")->number();
    const Number* least = record.find("arg1")->number();
    ASSERT_TRUE(largest && least);
    EXPECT_EQ(largest->kind(), NumberKind::Int64);
    EXPECT_EQ(largest->asInt64(), INT64_MAX);
    EXPECT_EQ(least->asInt64(), INT64_MIN);
    // Beyond the signed range: exact decimals, which a double could not tell apart.
    for (const auto& [key, digits] :
         {std::pair{"arg2", "9223372036854775808"}, std::pair{"arg3", "18446744073709551615"}}) {
        SCOPED_TRACE(key);
        const Number* number = record.find(key)->number();
        ASSERT_TRUE(number && number->decimalValue());
        EXPECT_EQ(number->decimalValue()->toString(), digits);
    }
}

TEST(BusSignalRecords, AnythingButATupleIsAnEmptyRecord) {
    EXPECT_TRUE(recordOfSignalArguments(nullptr).empty());
    EXPECT_TRUE(recordOfSignalArguments(parsed("'x'").get()).empty());
    EXPECT_TRUE(recordOfSignalArguments(parsed("{'k': <'v'>}").get()).empty());
}

TEST(BusSignalRecords, ChangedPropertiesSpreadDictionaryPropertiesBesideTheOthers) {
    struct Case {
        const char* arguments;
        std::optional<ScriptRecord> expected;
    };
    const Case cases[] = {
        {"('org.mpris.MediaPlayer2.Player', {'PlaybackStatus': <'Playing'>, "
         "'Metadata': <{'xesam:title': <'Song'>, 'mpris:length': <int64 240000000>, "
         "'xesam:artist': <['A', 'B']>, 'mpris:trackid': <objectpath '/org/mpris/t/1'>}>}, "
         "@as [])",
         labelled({{"PlaybackStatus", text("Playing")},
                   {"xesam:title", text("Song")},
                   {"mpris:length", integer(240000000)},
                   {"mpris:trackid", text("/org/mpris/t/1")}})},
        // One level only: a dictionary inside the spread one is dropped.
        {"('i', {'Outer': <{'k': <'v'>, 'Inner': <{'deep': <'d'>}>}>}, @as [])",
         labelled({{"k", text("v")}})},
        // The invalidated names carry no values.
        {"('i', {'Volume': <0.5>}, ['Metadata', 'Rate'])", labelled({{"Volume", real(0.5)}})},
        {"('i', @a{sv} {}, ['Metadata'])", ScriptRecord()},
        // Not a property change.
        {"('i',)", std::nullopt},
        {"('i', {'Volume': <0.5>})", std::nullopt},
        {"('i', @a{ss} {'Volume': 'loud'}, @as [])", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.arguments);
        const VariantRef arguments = parsed(row.arguments);
        EXPECT_EQ(recordOfChangedProperties(arguments.get()), row.expected);
    }
    EXPECT_EQ(recordOfChangedProperties(nullptr), std::nullopt);
}

TEST(BusSignalRecords, AtMostTheLimitOfValuesIsRead) {
    // The argument itself is one value read, each entry of its dictionary another.
    for (const size_t entries : {kMostValuesRead - 1, kMostValuesRead, 100 * kMostValuesRead}) {
        SCOPED_TRACE(std::to_string(entries) + " entries");
        GVariantBuilder dictionary;
        g_variant_builder_init(&dictionary, G_VARIANT_TYPE("a{sv}"));
        for (size_t i = 0; i < entries; ++i) {
            g_variant_builder_add(&dictionary, "{sv}", ("k" + std::to_string(i)).c_str(),
                                  g_variant_new_int32(int32_t(i)));
        }
        const VariantRef arguments = tuple({g_variant_builder_end(&dictionary)});
        const ScriptRecord record = recordOfSignalArguments(arguments.get());
        EXPECT_EQ(record.size(), kMostValuesRead - 1);
        EXPECT_TRUE(record.find("k" + std::to_string(kMostValuesRead - 2)));
        EXPECT_FALSE(record.find("k" + std::to_string(kMostValuesRead - 1)));
    }
    // Arguments count the same way.
    GVariantBuilder many;
    g_variant_builder_init(&many, G_VARIANT_TYPE_TUPLE);
    for (size_t i = 0; i < 2 * kMostValuesRead; ++i)
        g_variant_builder_add(&many, "i", int32_t(i));
    const VariantRef arguments = VariantRef::adopt(g_variant_builder_end(&many));
    const ScriptRecord record = recordOfSignalArguments(arguments.get());
    EXPECT_EQ(record.size(), kMostValuesRead);
    EXPECT_TRUE(record.find("arg" + std::to_string(kMostValuesRead - 1)));
    EXPECT_FALSE(record.find("arg" + std::to_string(kMostValuesRead)));
}

TEST(BusSignalRecords, VariantsAreUnwrappedUpToTheLimit) {
    for (const int wrappings : {1, kMostVariantWrappings, kMostVariantWrappings + 1, 100}) {
        SCOPED_TRACE(std::to_string(wrappings) + " wrappings");
        GVariant* value = g_variant_new_string("inside");
        for (int i = 0; i < wrappings; ++i)
            value = g_variant_new_variant(value);
        const VariantRef arguments = tuple({value});
        const ScriptRecord expected = wrappings <= kMostVariantWrappings
                                          ? labelled({{"arg0", text("inside")}})
                                          : ScriptRecord();
        EXPECT_EQ(recordOfSignalArguments(arguments.get()), expected);
    }
}

TEST(BusSignalRecords, TextsOverTheLimitsAreDroppedWhole) {
    // One text: at the limit it is kept, beyond it dropped rather than cut.
    const VariantRef oneText =
        tuple({textOfLength(kMostTextBytes), textOfLength(kMostTextBytes + 1)});
    const ScriptRecord kept = recordOfSignalArguments(oneText.get());
    ASSERT_TRUE(kept.find("arg0"));
    EXPECT_EQ(kept.find("arg0")->text()->size(), kMostTextBytes);
    EXPECT_FALSE(kept.find("arg1"));

    // A key over the limit drops its entry.
    GVariantBuilder dictionary;
    g_variant_builder_init(&dictionary, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&dictionary, "{sv}", std::string(kMostTextBytes + 1, 'k').c_str(),
                          g_variant_new_int32(1));
    g_variant_builder_add(&dictionary, "{sv}", "short", g_variant_new_int32(2));
    const VariantRef longKey = tuple({g_variant_builder_end(&dictionary)});
    EXPECT_EQ(recordOfSignalArguments(longKey.get()), labelled({{"short", integer(2)}}));

    // The record's texts together, keys ("argN") included: after three full texts there is
    // room for a fourth of 16 bytes less than full, not one byte more; what is dropped leaves
    // its room to the entries after it.
    static_assert(kMostRecordTextBytes == 4 * kMostTextBytes);
    for (const size_t fourth : {kMostTextBytes - 16, kMostTextBytes - 15}) {
        SCOPED_TRACE("a fourth text of " + std::to_string(fourth) + " bytes");
        const VariantRef arguments =
            tuple({textOfLength(kMostTextBytes), textOfLength(kMostTextBytes),
                   textOfLength(kMostTextBytes), textOfLength(fourth), g_variant_new_string("y")});
        const ScriptRecord record = recordOfSignalArguments(arguments.get());
        EXPECT_TRUE(record.find("arg0") && record.find("arg1") && record.find("arg2"));
        const bool fits = fourth == kMostTextBytes - 16;
        EXPECT_EQ(record.find("arg3") != nullptr, fits);
        EXPECT_EQ(record.find("arg4") != nullptr, !fits);
    }
}

TEST(BusSignalRecords, DeepAndLargeContainersAreDroppedWithoutWalkingThem) {
    // Structures and arrays nested nearly as deep as GVariant allows (128).
    GVariant* deepStructure = g_variant_new_int32(1);
    GVariant* deepArray = g_variant_new_int32(1);
    for (int i = 0; i < 120; ++i) {
        deepStructure = g_variant_new_tuple(&deepStructure, 1);
        deepArray = g_variant_new_array(nullptr, &deepArray, 1);
    }
    // A hundred thousand texts.
    GVariantBuilder texts;
    g_variant_builder_init(&texts, G_VARIANT_TYPE_STRING_ARRAY);
    for (int i = 0; i < 100'000; ++i)
        g_variant_builder_add(&texts, "s", "t");
    const VariantRef arguments = tuple(
        {deepStructure, deepArray, g_variant_builder_end(&texts), g_variant_new_string("kept")});
    EXPECT_EQ(recordOfSignalArguments(arguments.get()), labelled({{"arg3", text("kept")}}));
}

}  // namespace
}  // namespace quorvik::platform
