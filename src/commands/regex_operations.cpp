#include "commands/regex_operations.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace quorvik::commands {

struct RegexCache::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

icu::UnicodeString utf16Of(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string utf8Of(const icu::UnicodeString& text, int32_t start, int32_t end) {
    return utf8Of(text.tempSubStringBetween(start, end));
}

// A matcher over the subject, which it refers to and which must outlive it.
std::unique_ptr<icu::RegexMatcher> matcherFor(RegexCache& cache, const std::string& pattern,
                                              const icu::UnicodeString& subject) {
    const RegexCache::Compiled* compiled = cache.pattern(pattern);
    if (!compiled) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->pattern->matcher(subject, status));
    return U_SUCCESS(status) ? std::move(matcher) : nullptr;
}

// The text of a group of the current match; nothing when the group took no part.
std::optional<std::string> groupText(const icu::RegexMatcher& matcher,
                                     const icu::UnicodeString& subject, int32_t group) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = matcher.start(group, status);
    const int32_t end = matcher.end(group, status);
    if (U_FAILURE(status) || start < 0) return std::nullopt;
    return utf8Of(subject, start, end);
}

}  // namespace

RegexCache::RegexCache(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

RegexCache::~RegexCache() = default;

const RegexCache::Compiled* RegexCache::pattern(const std::string& text) {
    if (const auto found = index_.find(text); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    auto compiled = std::make_unique<Compiled>();
    compiled->pattern.reset(icu::RegexPattern::compile(utf16Of(text), 0, where, status));
    if (U_FAILURE(status) || !compiled->pattern) compiled.reset();
    if (entries_.size() >= capacity_) {
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
    entries_.emplace_front(text, std::move(compiled));
    // The key views the entry's own text, which stays put while the entry lives.
    index_.emplace(entries_.front().first, entries_.begin());
    return entries_.front().second.get();
}

std::optional<bool> regexMatches(RegexCache& cache, std::string_view subject,
                                 const std::string& pattern) {
    const icu::UnicodeString text = utf16Of(subject);
    const auto matcher = matcherFor(cache, pattern, text);
    if (!matcher) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    if (U_FAILURE(status)) return std::nullopt;
    return found;
}

std::optional<std::vector<std::string>> regexMatchedTexts(RegexCache& cache,
                                                          std::string_view subject,
                                                          const std::string& pattern) {
    const icu::UnicodeString text = utf16Of(subject);
    const auto matcher = matcherFor(cache, pattern, text);
    if (!matcher) return std::nullopt;
    std::vector<std::string> matches;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) {
        if (auto match = groupText(*matcher, text, 0)) matches.push_back(std::move(*match));
    }
    if (U_FAILURE(status)) return std::nullopt;
    return matches;
}

std::optional<std::vector<std::optional<std::string>>> regexCaptures(
    RegexCache& cache, std::string_view subject, const std::string& pattern,
    std::span<const int64_t> groups) {
    const icu::UnicodeString text = utf16Of(subject);
    const auto matcher = matcherFor(cache, pattern, text);
    if (!matcher) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    if (U_FAILURE(status)) return std::nullopt;
    std::vector<std::optional<std::string>> captures;
    captures.reserve(groups.size());
    for (const int64_t group : groups) {
        const bool exists = found && group >= 0 && group <= matcher->groupCount();
        captures.push_back(exists ? groupText(*matcher, text, int32_t(group)) : std::nullopt);
    }
    return captures;
}

std::optional<std::vector<std::string>> regexSplit(RegexCache& cache, std::string_view subject,
                                                   const std::string& pattern) {
    const icu::UnicodeString text = utf16Of(subject);
    const auto matcher = matcherFor(cache, pattern, text);
    if (!matcher) return std::nullopt;
    std::vector<std::string> entries;
    // Where the entries of the last non-empty piece end: everything after belongs to empty
    // pieces (and their captures) and is dropped at the end.
    size_t keptEntries = 0;
    int32_t pieceStart = 0;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t matchStart = matcher->start(status);
        const int32_t matchEnd = matcher->end(status);
        if (U_FAILURE(status)) return std::nullopt;
        const bool pieceIsEmpty = matchStart == pieceStart;
        entries.push_back(utf8Of(text, pieceStart, matchStart));
        for (int32_t group = 1; group <= matcher->groupCount(); ++group)
            entries.push_back(groupText(*matcher, text, group).value_or(""));
        if (!pieceIsEmpty) keptEntries = entries.size();
        pieceStart = matchEnd;
    }
    if (U_FAILURE(status)) return std::nullopt;
    if (pieceStart < text.length()) {
        entries.push_back(utf8Of(text, pieceStart, text.length()));
        keptEntries = entries.size();
    }
    entries.resize(keptEntries);
    return entries;
}

std::optional<std::string> regexReplace(RegexCache& cache, std::string_view subject,
                                        const std::string& pattern, std::string_view replacement) {
    const icu::UnicodeString text = utf16Of(subject);
    const auto matcher = matcherFor(cache, pattern, text);
    if (!matcher) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString replaced = matcher->replaceAll(utf16Of(replacement), status);
    if (U_FAILURE(status)) return std::nullopt;
    return utf8Of(replaced);
}

}  // namespace quorvik::commands
