// What a distributed notification's handler receives: its object and its user information
// kept to texts and numbers, and persistent IDs as 16 hexadecimal digits.
#include "triggers/notification_user_info.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "../support/script_values.h"

namespace quorvik::triggers {
namespace {

using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::list;
using quorvik::testing::missing;
using quorvik::testing::real;
using quorvik::testing::record;
using quorvik::testing::text;

ScriptValue exact(const char* digits) {
    return ScriptValue::ofNumber(Number::decimal(*DecimalNumber::parse(digits)));
}

TEST(NotificationUserInfo, TheObjectIsATextOrANumberElseMissingValue) {
    struct Case {
        const char* what;
        ScriptValue object;
        ScriptValue expected;
    };
    const Case cases[] = {
        {"a text", text("/the/path"), text("/the/path")},
        {"an empty text", text(""), text("")},
        {"a number", integer(7), integer(7)},
        {"a real", real(2.5), real(2.5)},
        {"a list", list({text("a")}), missing()},
        {"a record", record({{"a", integer(1)}}), missing()},
        {"missing value", missing(), missing()},
        {"null", ScriptValue::null(), missing()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(notificationObject(row.object), row.expected);
    }
}

TEST(NotificationUserInfo, OnlyTextsAndNumbersAreKept) {
    const ScriptRecord info = labelled({
        {"who", text("x")},
        {"count", integer(3)},
        {"ratio", real(0.5)},
        {"items", list({text("a")})},
        {"nested", record({{"inner", text("i")}})},
        {"nothing", missing()},
        {"null", ScriptValue::null()},
    });
    EXPECT_EQ(notificationUserInfo(info),
              labelled({{"who", text("x")}, {"count", integer(3)}, {"ratio", real(0.5)}}));
    EXPECT_EQ(notificationUserInfo(labelled({{"items", list({})}})), ScriptRecord());
    EXPECT_EQ(notificationUserInfo(ScriptRecord()), ScriptRecord());
}

TEST(NotificationUserInfo, PersistentIdsBecomeSixteenHexadecimalDigits) {
    struct Case {
        const char* what;
        ScriptValue value;
        const char* expected;
    };
    const Case cases[] = {
        {"a number", integer(255), "00000000000000FF"},
        {"a text read as a decimal integer", text("255"), "00000000000000FF"},
        {"a text with blanks and a tail", text(" +12abc"), "000000000000000C"},
        {"a text without digits", text("abc"), "0000000000000000"},
        {"zero", integer(0), "0000000000000000"},
        {"a negative number", integer(-1), "FFFFFFFFFFFFFFFF"},
        {"a negative text", text("-2"), "FFFFFFFFFFFFFFFE"},
        {"the largest 64-bit integer", ScriptValue::ofInt64(INT64_MAX), "7FFFFFFFFFFFFFFF"},
        {"the least 64-bit integer", ScriptValue::ofInt64(INT64_MIN), "8000000000000000"},
        {"an unsigned one as an exact decimal", exact("18446744073709551615"), "FFFFFFFFFFFFFFFF"},
        {"an unsigned one as text", text("18446744073709551614"), "FFFFFFFFFFFFFFFE"},
        {"a text beyond 64 bits", text("18446744073709551616"), "FFFFFFFFFFFFFFFF"},
        {"a negative text beyond 64 bits", text("-99999999999999999999"), "8000000000000000"},
        {"a real, truncated", real(255.9), "00000000000000FF"},
        {"a real beyond the signed range", real(9223372036854775808.0), "8000000000000000"},
        {"a real beyond 64 bits", real(1e30), "FFFFFFFFFFFFFFFF"},
        {"a boolean", ScriptValue::ofBoolean(true), "0000000000000001"},
    };
    for (const char* key :
         {"Library PersistentID", "Playlist PersistentID", "PersistentID", "Persistent ID"}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(key) + ": " + row.what);
            EXPECT_EQ(notificationUserInfo(labelled({{key, row.value}, {"other", integer(255)}})),
                      labelled({{key, text(row.expected)}, {"other", integer(255)}}));
        }
    }
}

TEST(NotificationUserInfo, OnlyThoseFourKeysAreIds) {
    const ScriptRecord info = labelled({
        {"persistentid", integer(255)},
        {"Track PersistentID", integer(255)},
        {"PersistentID ", integer(255)},
        {"Persistent Id", integer(255)},
    });
    EXPECT_EQ(notificationUserInfo(info), info);
    // An ID that is neither text nor number is dropped as any other entry.
    EXPECT_EQ(notificationUserInfo(labelled({{"PersistentID", list({integer(1)})}})),
              ScriptRecord());
}

}  // namespace
}  // namespace quorvik::triggers
