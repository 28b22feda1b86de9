#include "triggers/key_names.h"

#include <algorithm>
#include <iterator>

#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace quorvik::triggers {

namespace {

struct NamedKey {
    std::string_view name;
    uint16_t code;
};

// The fixed names. The punctuation rows are the key positions of the Japanese (JIS)
// keyboard, whatever layout is active.
constexpr NamedKey kNamedKeys[] = {
    {"tab", 48},     {"space", 49},     {"delete", 51},
    {"esc", 53},     {"return", 36},    {"keypad enter", 76},
    {"home", 115},   {"end", 119},      {"left", 123},
    {"right", 124},  {"up", 126},       {"down", 125},
    {"pageup", 116}, {"pagedown", 121}, {"help", 114},
    {"f1", 122},     {"f2", 120},       {"f3", 99},
    {"f4", 118},     {"f5", 96},        {"f6", 97},
    {"f7", 98},      {"f8", 100},       {"f9", 101},
    {"f10", 109},    {"f11", 103},      {"f12", 111},
    {"f13", 105},    {"f14", 107},      {"f15", 113},
    {"f16", 106},    {"f17", 64},       {"f18", 79},
    {"f19", 80},     {"-", 27},         {"^", 24},
    {"\u00a5", 93},  // ¥
    {"\\", 93},      {"@", 33},         {"[", 30},
    {";", 41},       {":", 39},         {"]", 42},
    {",", 43},       {".", 47},         {"/", 44},
    {"_", 94},
};

// The layout table covers the codes 0 to 128.
constexpr uint16_t kLayoutCodes = 129;

// Characters beyond the Basic Multilingual Plane take two UTF-16 units: the layout table
// keeps only what one unit holds.
constexpr char32_t kLargestSingleUnit = 0xFFFF;

}  // namespace

uint16_t KeyNames::codeOf(std::string_view name) {
    const std::string lowered = asciiLowered(name);
    const auto* named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                     [&](const NamedKey& key) { return key.name == lowered; });
    if (named != std::end(kNamedKeys)) return named->code;
    buildLayoutTables();
    const auto found = codeByCharacter_.find(name);
    return found == codeByCharacter_.end() ? kNoKeyCode : found->second;
}

std::optional<std::string> KeyNames::characterOf(int64_t code) {
    if (code < 0 || code >= kLayoutCodes) return std::nullopt;
    buildLayoutTables();
    const auto found = characterByCode_.find(uint16_t(code));
    if (found == characterByCode_.end()) return std::nullopt;
    return found->second;
}

void KeyNames::buildLayoutTables() {
    if (built_) return;
    built_ = true;
    for (uint16_t code = 0; code < kLayoutCodes; ++code) {
        const std::optional<char32_t> typed = layout_.unmodifiedCharacter(code);
        if (!typed || *typed == 0 || *typed > kLargestSingleUnit || !isUnicodeScalarValue(*typed)) {
            continue;
        }
        std::string character;
        appendUtf8(character, *typed);
        // A later key that types the same character takes its place.
        codeByCharacter_.insert_or_assign(character, code);
        characterByCode_.emplace(code, std::move(character));
    }
}

}  // namespace quorvik::triggers
