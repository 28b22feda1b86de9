#include "commands/text_case.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace quorvik::commands {

namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool separatesWords(UChar32 c) {
    return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

// The index after the run that starts at `at` and whose characters all do or all do not
// separate words.
int32_t endOfRun(const icu::UnicodeString& text, int32_t at, bool separators) {
    while (at < text.length() && separatesWords(text.char32At(at)) == separators)
        at = text.moveIndex32(at, 1);
    return at;
}

// The word as one title-case segment: exactly its first character in title case and the
// rest lower-cased in context (a final sigma stays final).
icu::UnicodeString capitalizedWord(icu::UnicodeString word) {
    return word.toTitle(nullptr, icu::Locale::getRoot(),
                        U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT);
}

}  // namespace

std::string uppercaseString(std::string_view text) {
    return toUtf8(fromUtf8(text).toUpper(icu::Locale::getRoot()));
}

std::string lowercaseString(std::string_view text) {
    return toUtf8(fromUtf8(text).toLower(icu::Locale::getRoot()));
}

std::string capitalizedString(std::string_view text) {
    const icu::UnicodeString source = fromUtf8(text);
    icu::UnicodeString out;
    int32_t at = 0;
    while (at < source.length()) {
        const int32_t wordStart = endOfRun(source, at, true);
        out.append(source, at, wordStart - at);
        at = endOfRun(source, wordStart, false);
        if (at > wordStart) out.append(capitalizedWord(source.tempSubStringBetween(wordStart, at)));
    }
    return toUtf8(out);
}

bool containsStringIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) return false;
    const icu::UnicodeString foldedPart = fromUtf8(part).foldCase(U_FOLD_CASE_DEFAULT);
    return fromUtf8(text).foldCase(U_FOLD_CASE_DEFAULT).indexOf(foldedPart) >= 0;
}

}  // namespace quorvik::commands
