#include "script/runtime/text_builtins.h"

#include <array>

#include <unicode/utf8.h>

#include "script/runtime/coercion.h"
#include "script/runtime/errors.h"
#include "script/runtime/value_class.h"
#include "script/text/character_spans.h"
#include "script/text/text_search.h"

namespace quorvik::script {

namespace {

// Unicode code points of Mac OS Roman 0x80-0xFF (0x00-0x7F are ASCII).
constexpr std::array<char32_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

constexpr int64_t kLargestCodePoint = 0x10FFFF;

bool isScalarValue(int64_t codePoint) {
    return codePoint >= 0 && codePoint <= kLargestCodePoint &&
           !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

void appendCodePoint(std::string& out, char32_t codePoint) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, codePoint);
    out.append(buffer, size_t(length));
}

std::vector<int64_t> codePointsOf(std::string_view text) {
    std::vector<int64_t> codePoints;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = int32_t(text.size());
    int32_t offset = 0;
    while (offset < length) {
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        codePoints.push_back(codePoint < 0 ? 0xFFFD : codePoint);
    }
    return codePoints;
}

}  // namespace

ScriptResult<int64_t> offsetOf(const Value& part, const Value& text,
                               const OperationContext& context) {
    const std::string wanted = TRY(textOf(part, context));
    const std::string searched = TRY(textOf(text, context));
    return text::textOffset(wanted, searched, context.considerations);
}

ScriptResult<Value> asciiCharacter(const Value& code, const OperationContext& context) {
    const int64_t number = TRY(integerOf(code, context));
    if (number < 0 || number > 255) {
        return cantMakeInto(code, class_code::kCharacter, context.display);
    }
    std::string out;
    appendCodePoint(out, number < 0x80 ? char32_t(number) : kMacRomanHigh[size_t(number - 0x80)]);
    return Value::text(std::move(out));
}

ScriptResult<Value> asciiNumber(const Value& text, const OperationContext& context) {
    const std::string characters = TRY(textOf(text, context));
    const std::vector<int64_t> codePoints = codePointsOf(characters);
    if (!codePoints.empty()) {
        const int64_t first = codePoints.front();
        if (first < 0x80) return Value::integer(first);
        for (size_t i = 0; i < kMacRomanHigh.size(); ++i) {
            if (kMacRomanHigh[i] == char32_t(first)) return Value::integer(int64_t(0x80 + i));
        }
    }
    return cantMakeInto(text, class_code::kInteger, context.display);
}

ScriptResult<Value> characterWithId(const Value& codePointOrList, const OperationContext& context) {
    std::vector<Value> codes;
    if (codePointOrList.kind() == ValueKind::List) {
        codes = codePointOrList.asList().items;
    } else {
        codes.push_back(codePointOrList);
    }
    std::string out;
    for (const Value& code : codes) {
        ScriptResult<int64_t> number = integerOf(code, context);
        if (!number || !isScalarValue(*number)) {
            return cantMakeInto(codePointOrList, class_code::kCharacter, context.display);
        }
        appendCodePoint(out, char32_t(*number));
    }
    return Value::text(std::move(out));
}

Value idOf(std::string_view text) {
    const std::vector<int64_t> codePoints = codePointsOf(text);
    if (codePoints.size() == 1) return Value::integer(codePoints.front());
    std::vector<Value> ids;
    ids.reserve(codePoints.size());
    for (int64_t codePoint : codePoints)
        ids.push_back(Value::integer(codePoint));
    return Value::list(std::move(ids));
}

std::string quotedForm(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

}  // namespace quorvik::script
