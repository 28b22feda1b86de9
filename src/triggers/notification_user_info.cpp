#include "triggers/notification_user_info.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "core/value/number_reading.h"

namespace quorvik::triggers {

namespace {

constexpr std::string_view kPersistentIdKeys[] = {
    "Library PersistentID",
    "Playlist PersistentID",
    "PersistentID",
    "Persistent ID",
};

bool isPersistentIdKey(const RecordKey& key) {
    const std::string* label = key.labelText();
    if (!label) return false;
    for (std::string_view persistentId : kPersistentIdKeys) {
        if (*label == persistentId) return true;
    }
    return false;
}

// The decimal integer a text starts with, as 64 bits: a negative one in two's complement,
// and a positive one up to 2^64 - 1, since persistent IDs are unsigned and a text may carry
// one beyond the signed range. Beyond either end it is clamped.
uint64_t bitsOfDecimalText(std::string_view text) {
    std::string_view digits = text;
    const size_t start = digits.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos) digits.remove_prefix(start);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc()) return value;
    if (error == std::errc::result_out_of_range) return std::numeric_limits<uint64_t>::max();
    return uint64_t(leadingInteger(text));
}

// A Number's value as 64 bits: a real is truncated and, like a text, read up to 2^64 - 1,
// since an unsigned ID may have travelled as a real; an exact decimal is read to its last
// digit.
uint64_t bitsOfNumber(const Number& number) {
    if (const DecimalNumber* exact = number.decimalValue())
        return bitsOfDecimalText(exact->toString());
    constexpr double kTwoTo63 = 9223372036854775808.0;
    const double real = number.asDouble();
    if (number.isReal() && real >= kTwoTo63) {
        return real < 2 * kTwoTo63 ? uint64_t(real) : std::numeric_limits<uint64_t>::max();
    }
    return uint64_t(number.asInt64());
}

std::string persistentIdText(uint64_t bits) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
    return text;
}

}  // namespace

ScriptValue notificationObject(const ScriptValue& object) {
    if (object.text() || object.number()) return object;
    return ScriptValue::missingValue();
}

ScriptRecord notificationUserInfo(const ScriptRecord& info) {
    ScriptRecord kept;
    for (const ScriptRecord::Entry& entry : info) {
        const std::string* text = entry.value.text();
        const Number* number = entry.value.number();
        if (!text && !number) continue;
        if (!isPersistentIdKey(entry.key)) {
            kept.set(entry.key, entry.value);
            continue;
        }
        const uint64_t bits = text ? bitsOfDecimalText(*text) : bitsOfNumber(*number);
        kept.set(entry.key, ScriptValue::ofText(persistentIdText(bits)));
    }
    return kept;
}

}  // namespace quorvik::triggers
