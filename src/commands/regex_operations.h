// The five regular-expression operations that scripts use: match test, all matches,
// captures of the first match, split and replace. Patterns are ICU's, compiled without
// flags (case-sensitive, "." stops at line ends, "^" and "$" at the ends of the whole text);
// a pattern switches flags on inline, as in "(?i)abc".
//
// Every operation answers nothing when the pattern does not compile (or, for replace, when
// the template refers to a group the pattern lacks); the commands answer missing value then.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvik::commands {

// Compiled patterns by their text, the most recently used first. Scripts repeat the same
// few patterns, but may also build patterns from data, so the cache keeps only the latest.
class RegexCache {
  public:
    // A compiled pattern; ICU's types stay inside the operations.
    struct Compiled;

    // Enough for every pattern a script uses in a loop; an entry costs a few kilobytes.
    static constexpr size_t kDefaultCapacity = 64;

    explicit RegexCache(size_t capacity = kDefaultCapacity);
    RegexCache(const RegexCache&) = delete;
    RegexCache& operator=(const RegexCache&) = delete;
    ~RegexCache();

    // The compiled pattern, or nullptr when the text is no valid pattern (remembered as well,
    // so that a bad pattern in a loop is not compiled again and again).
    const Compiled* pattern(const std::string& text);

    size_t size() const { return entries_.size(); }

  private:
    using Entry = std::pair<std::string, std::unique_ptr<Compiled>>;

    size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

// Whether the pattern matches anywhere in the subject.
std::optional<bool> regexMatches(RegexCache& cache, std::string_view subject,
                                 const std::string& pattern);

// The texts of all matches, left to right, each search going on where the last match ended.
std::optional<std::vector<std::string>> regexMatchedTexts(RegexCache& cache,
                                                          std::string_view subject,
                                                          const std::string& pattern);

// The texts of the given capture groups (0 the whole match) in the first match, one entry
// per group asked for: nothing in an entry when the subject does not match, the group does
// not exist or it took no part in the match.
std::optional<std::vector<std::optional<std::string>>> regexCaptures(
    RegexCache& cache, std::string_view subject, const std::string& pattern,
    std::span<const int64_t> groups);

// The pieces of the subject between matches, each followed by the texts of the pattern's
// capture groups in the match after it (empty for a group that took no part), and the text
// after the last match. The entries of trailing empty pieces are dropped; a subject without
// a match gives itself, an empty subject nothing.
std::optional<std::vector<std::string>> regexSplit(RegexCache& cache, std::string_view subject,
                                                   const std::string& pattern);

// The subject with every match replaced by the template: "$n" the text of group n, a
// backslash makes the next character literal. An empty template deletes the matches.
std::optional<std::string> regexReplace(RegexCache& cache, std::string_view subject,
                                        const std::string& pattern, std::string_view replacement);

}  // namespace quorvik::commands
