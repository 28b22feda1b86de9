#include "monitor/log/user_info.h"

#include <string>

#include <glib.h>
#include <gtest/gtest.h>

#include "monitor/log/value_text.h"
#include "platform/glib_handles.h"

namespace quorvik::vorlane {
namespace {

using platform::VariantRef;

// The arguments of a signal from their GVariant text form.
VariantRef parsed(const char* text) {
    GError* error = nullptr;
    VariantRef value = VariantRef::adopt(g_variant_parse(nullptr, text, nullptr, nullptr, &error));
    if (error) {
        ADD_FAILURE() << text << ": " << error->message;
        g_error_free(error);
    }
    return value;
}

TEST(UserInfo, RecordOfTheArguments) {
    const struct {
        const char* arguments;
        const char* expected;
    } cases[] = {
        {"()", "(null)"},
        {"({'who': <'x'>}, 3)", "{ who = x; arg1 = 3; }"},
        {"(@a{sv} {},)", "{ }"},
        // A key met again keeps its first place and takes the later value.
        {"({'a': <1>, 'b': <2>}, {'a': <3>})", "{ a = 3; b = 2; }"},
        {"(7, {'arg0': <'x'>}, 8)", "{ arg0 = x; arg2 = 8; }"},
        // Only a{sv} is spread; other dictionaries are values.
        {"({'k': 'v'},)", "{ arg0 = { k = v; }; }"},
        {"({1: 'one', 2: 'two'},)", "{ arg0 = { 1 = one; 2 = two; }; }"},
        {"({'two words': <1>, '': <2>},)", R"({ "two words" = 1; "" = 2; })"},
    };
    for (const auto& [arguments, expected] : cases) {
        const VariantRef value = parsed(arguments);
        EXPECT_EQ(userInfoText(value.get()), expected) << arguments;
    }
}

TEST(UserInfo, ValuesAsWritten) {
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"'x'", "x"},
        {"':1.42'", ":1.42"},
        {"'/org/example/Thing'", "/org/example/Thing"},
        {"'org.example-name_2'", "org.example-name_2"},
        {"''", R"("")"},
        {"'hello world'", R"("hello world")"},
        {R"('say "hi"')", R"("say \"hi\"")"},
        {R"('back\\slash')", R"("back\\slash")"},
        {R"('tab\there\nnext\rline')", R"("tab\there\nnext\rline")"},
        {R"('bell\u0007')", R"("bell\u0007")"},
        {"'Grüße'", R"("Grüße")"},
        {"objectpath '/a/b'", "/a/b"},
        {"signature 'a{sv}'", R"("a{sv}")"},
        {"true", "true"},
        {"false", "false"},
        {"byte 255", "255"},
        {"int16 -32768", "-32768"},
        {"uint16 65535", "65535"},
        {"int32 -2147483648", "-2147483648"},
        {"uint32 4294967295", "4294967295"},
        {"int64 -9223372036854775808", "-9223372036854775808"},
        {"uint64 18446744073709551615", "18446744073709551615"},
        {"handle 4", "4"},
        {"2.5", "2.5"},
        {"0.1", "0.1"},
        {"3.0", "3"},
        {"1e100", "1e+100"},
        {"-0.0", "-0"},
        {"['a', 'b c']", R"(( a, "b c" ))"},
        {"@as []", "( )"},
        {"[[1, 2], [3]]", "( ( 1, 2 ), ( 3 ) )"},
        {"[byte 0x68, 0x69, 0x0a]", "<68690a>"},
        {"@ay []", "<>"},
        {"(1, 'z', true)", "( 1, z, true )"},
        {"<<(1, 'z')>>", "( 1, z )"},
        {"{'sub': <{'k': <[true]>}>}", "{ sub = { k = ( true ); }; }"},
        {"@a{sv} {}", "{ }"},
        {"@ms nothing", "(null)"},
        {"@ms 'x'", "x"},
    };
    for (const auto& [value, expected] : cases) {
        const VariantRef parsedValue = parsed(value);
        EXPECT_EQ(valueText(parsedValue.get()), expected) << value;
    }
}

}  // namespace
}  // namespace quorvik::vorlane
