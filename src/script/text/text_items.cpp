#include "script/text/text_items.h"

#include <algorithm>

#include "script/text/ascii.h"
#include "script/text/character_spans.h"
#include "script/text/text_folding.h"
#include "script/text/text_matching.h"

namespace quorvik::script::text {

namespace {

constexpr size_t kNone = std::string_view::npos;

// Reports each match taken when scanning for several needles at once: the leftmost
// occurrence of any of them, the longest needle at a tie, then on from its end.
// find(i, from) answers where needle i next occurs at or after `from` (kNone if never).
template <typename Find, typename OnMatch>
void forEachLeftmostMatch(const std::vector<size_t>& needleLengths, Find&& find,
                          OnMatch&& onMatch) {
    std::vector<size_t> nextAt(needleLengths.size());
    for (size_t i = 0; i < needleLengths.size(); ++i)
        nextAt[i] = find(i, 0);
    size_t position = 0;
    while (true) {
        size_t best = kNone;
        size_t bestLength = 0;
        for (size_t i = 0; i < needleLengths.size(); ++i) {
            // An occurrence that overlaps the last match taken is stale: look again.
            if (nextAt[i] < position) nextAt[i] = find(i, position);
            if (nextAt[i] == kNone) continue;
            if (nextAt[i] < best || (nextAt[i] == best && needleLengths[i] > bestLength)) {
                best = nextAt[i];
                bestLength = needleLengths[i];
            }
        }
        if (best == kNone) return;
        onMatch(best, best + bestLength);
        position = best + bestLength;
    }
}

std::vector<Span> splitAscii(std::string_view text, const std::vector<std::string_view>& delimiters,
                             bool caseSensitive) {
    // One delimiter of one character that case does not change, as in splitting at commas
    // or line ends: one pass over the bytes. Items are mostly short, and a word-wide scan
    // beats a library search that is set up anew for every few bytes.
    if (delimiters.size() == 1 && delimiters[0].size() == 1 &&
        (caseSensitive || !detail::hasAsciiLetter(delimiters[0]))) {
        std::vector<Span> items;
        size_t itemBegin = 0;
        detail::forEachByteEqualTo(text, delimiters[0][0], [&](size_t at) {
            items.push_back(Span{itemBegin, at});
            itemBegin = at + 1;
        });
        items.push_back(Span{itemBegin, text.size()});
        return items;
    }
    std::vector<size_t> lengths;
    lengths.reserve(delimiters.size());
    for (std::string_view delimiter : delimiters)
        lengths.push_back(delimiter.size());

    std::vector<Span> items;
    size_t itemBegin = 0;
    forEachLeftmostMatch(
        lengths,
        [&](size_t i, size_t from) {
            return detail::asciiFind(text, delimiters[i], from, caseSensitive);
        },
        [&](size_t begin, size_t end) {
            items.push_back(Span{itemBegin, begin});
            itemBegin = end;
        });
    items.push_back(Span{itemBegin, text.size()});
    return items;
}

std::vector<Span> splitFolded(std::string_view text,
                              const std::vector<std::string_view>& delimiters,
                              const Considerations& considerations) {
    std::vector<std::u32string> folded;
    std::vector<size_t> lengths;
    for (std::string_view delimiter : delimiters) {
        std::u32string units = detail::foldedUnits(delimiter, considerations);
        if (units.empty()) continue;
        lengths.push_back(units.size());
        folded.push_back(std::move(units));
    }
    if (folded.empty()) return {Span{0, text.size()}};

    const detail::FoldedText haystack = detail::foldText(text, considerations);
    std::vector<Span> items;
    size_t itemBegin = 0;
    forEachLeftmostMatch(
        lengths,
        [&](size_t i, size_t from) { return detail::findFolded(haystack, folded[i], from); },
        [&](size_t begin, size_t end) {
            const Span match = detail::sourceSpan(haystack, begin, end);
            items.push_back(Span{itemBegin, match.begin});
            itemBegin = match.end;
        });
    items.push_back(Span{itemBegin, text.size()});
    return items;
}

}  // namespace

std::vector<Span> textItemSpans(std::string_view text, const std::vector<std::string>& delimiters,
                                const Considerations& considerations) {
    if (text.empty()) return {};

    std::vector<std::string_view> splitting;
    for (const std::string& delimiter : delimiters) {
        if (!delimiter.empty()) splitting.push_back(delimiter);
    }
    if (splitting.empty()) return characterSpans(text);

    const bool bytesDecide = detail::asciiBytesDecide(considerations) && detail::isAscii(text) &&
                             std::all_of(splitting.begin(), splitting.end(),
                                         [](std::string_view d) { return detail::isAscii(d); });
    if (bytesDecide) return splitAscii(text, splitting, considerations.caseSensitive);
    return splitFolded(text, splitting, considerations);
}

}  // namespace quorvik::script::text
