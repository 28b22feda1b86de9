#include "commands/list_operations.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

#include "commands/printf_format.h"
#include "commands/value_ordering.h"
#include "core/descriptor/text_encoding.h"
#include "core/value/number_reading.h"
#include "core/value/value_description.h"

namespace quorvik::commands {

namespace {

enum class ListOperation {
    ObjectAtIndex,
    IndexOfObject,
    ContainsObject,
    Count,
    Pop,
    Shift,
    Push,
    Unshift,
    AddObjectsFromList,
    SetList,
    Head,
    Tail,
    RemoveLastObject,
    RemoveObject,
    RemoveAllObjects,
    RemoveObjectsInList,
    Sort,
    Join,
    Uniq,
    Grep,
    NotGrep,
    InsertAfterEveryItem,
    InsertBeforeEveryItem,
    InsertAfterTheItem,
    InsertBeforeTheItem,
    AppendTextToEveryItem,
    PrependTextToEveryItem,
    ReplaceTextToEveryItem,
    PrependIndexToEveryItem,
    IsEqualToList,
};

struct OperationName {
    std::string_view name;
    ListOperation operation;
};

// Scripts know these names; "insertbefortheitem" is spelled as they write it.
constexpr OperationName kOperationNames[] = {
    {"objectatindex", ListOperation::ObjectAtIndex},
    {"indexofobject", ListOperation::IndexOfObject},
    {"containsobject", ListOperation::ContainsObject},
    {"count", ListOperation::Count},
    {"length", ListOperation::Count},
    {"pop", ListOperation::Pop},
    {"shift", ListOperation::Shift},
    {"push", ListOperation::Push},
    {"addobject", ListOperation::Push},
    {"unshift", ListOperation::Unshift},
    {"addobjectsfromarray", ListOperation::AddObjectsFromList},
    {"addobjectsfromlist", ListOperation::AddObjectsFromList},
    {"setlist", ListOperation::SetList},
    {"setarray", ListOperation::SetList},
    {"trim", ListOperation::Head},
    {"head", ListOperation::Head},
    {"tail", ListOperation::Tail},
    {"removelastobject", ListOperation::RemoveLastObject},
    {"removeobject", ListOperation::RemoveObject},
    {"removeallobjects", ListOperation::RemoveAllObjects},
    {"removeobjectsinarray", ListOperation::RemoveObjectsInList},
    {"removeobjectsinlist", ListOperation::RemoveObjectsInList},
    {"sort", ListOperation::Sort},
    {"join", ListOperation::Join},
    {"uniq", ListOperation::Uniq},
    {"grep", ListOperation::Grep},
    {"notgrep", ListOperation::NotGrep},
    {"insertaftereveryitem", ListOperation::InsertAfterEveryItem},
    {"insertbeforeeveryitem", ListOperation::InsertBeforeEveryItem},
    {"insertaftertheitem", ListOperation::InsertAfterTheItem},
    {"insertbefortheitem", ListOperation::InsertBeforeTheItem},
    {"appendtexttoeveryitem", ListOperation::AppendTextToEveryItem},
    {"prependtexttoeveryitem", ListOperation::PrependTextToEveryItem},
    {"replacetexttoeveryitem", ListOperation::ReplaceTextToEveryItem},
    {"prependindextoeveryitem", ListOperation::PrependIndexToEveryItem},
    {"isequaltoarray", ListOperation::IsEqualToList},
    {"isequaltolist", ListOperation::IsEqualToList},
};

std::optional<ListOperation> operationNamed(std::string_view name) {
    const std::string lowered = text::toLowerCase(name);
    for (const OperationName& entry : kOperationNames) {
        if (entry.name == lowered) return entry.operation;
    }
    return std::nullopt;
}

constexpr std::string_view kDefaultNumberingFormat = "%d : ";

// Values to test membership against, without comparing every pair: texts are hashed, and a
// text never equals another kind, so only the other kinds are searched one by one.
class ValueSet {
  public:
    bool contains(const ScriptValue& value) const {
        if (const std::string* text = value.text()) return texts_.contains(*text);
        return std::any_of(others_.begin(), others_.end(),
                           [&](const ScriptValue& other) { return valuesEqual(value, other); });
    }
    // Whether the value was not yet in the set.
    bool insert(const ScriptValue& value) {
        if (const std::string* text = value.text()) return texts_.insert(*text).second;
        if (contains(value)) return false;
        others_.push_back(value);
        return true;
    }

  private:
    std::unordered_set<std::string> texts_;
    ScriptList others_;
};

ScriptValue yesNo(bool yes) {
    return ScriptValue::ofInteger(yes ? 1 : 0);
}

std::optional<size_t> positionOf(const ScriptList& list, const ScriptValue& value) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const ScriptValue& item) {
        return valuesEqual(item, value);
    });
    if (found == list.end()) return std::nullopt;
    return size_t(found - list.begin());
}

std::optional<ScriptValue> objectAtIndex(const ScriptList& list, const ScriptValue& position) {
    const std::optional<int32_t> n = int32ValueOf(position);
    if (!n || *n == 0) return std::nullopt;
    const int64_t count = int64_t(list.size());
    const int64_t index = *n > 0 ? int64_t(*n) - 1 : count + *n;
    if (index < 0 || index >= count) return std::nullopt;
    return list[size_t(index)];
}

std::optional<ScriptValue> takeItem(ScriptList& list, bool last) {
    if (list.empty()) return std::nullopt;
    const auto position = last ? list.end() - 1 : list.begin();
    ScriptValue item = std::move(*position);
    list.erase(position);
    return item;
}

// "head" and "tail": keeps at most n items at one end; a negative or missing count keeps all.
void keepItems(ScriptList& list, const ScriptValue& count, bool first) {
    const std::optional<int64_t> n = integerValueOf(count);
    if (!n || *n < 0 || list.size() <= uint64_t(*n)) return;
    if (first) {
        list.resize(size_t(*n));
    } else {
        list.erase(list.begin(), list.end() - *n);
    }
}

void removeEqual(ScriptList& list, const ScriptValue& value) {
    std::erase_if(list, [&](const ScriptValue& item) { return valuesEqual(item, value); });
}

void removeAnyOf(ScriptList& list, const ScriptList& values) {
    ValueSet removed;
    for (const ScriptValue& value : values)
        removed.insert(value);
    std::erase_if(list, [&](const ScriptValue& item) { return removed.contains(item); });
}

void sortList(ScriptList& list, const ScriptValue& comparisonName) {
    const std::string* name = comparisonName.text();
    // Only the three named orderings differ from the natural one ("compare" is natural too).
    sortValues(list, (name ? comparisonNamed(*name) : std::nullopt).value_or(Comparison::Plain));
}

ScriptValue joined(const ScriptList& list, const ScriptValue& separator) {
    const std::string between = description(separator);
    std::string result;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) result += between;
        result += description(list[i]);
    }
    return ScriptValue::ofText(std::move(result));
}

ScriptList uniqueItems(const ScriptList& list) {
    ValueSet seen;
    ScriptList unique;
    for (const ScriptValue& item : list) {
        if (seen.insert(item)) unique.push_back(item);
    }
    return unique;
}

// Puts the value after (or before) every item, or only after the items equal to `target`;
// answers how many it put.
size_t insertBeside(ScriptList& list, const ScriptValue& value, bool after,
                    const ScriptValue* target) {
    ScriptList rebuilt;
    rebuilt.reserve(list.size() * 2);
    size_t insertions = 0;
    for (ScriptValue& item : list) {
        const bool beside = !target || valuesEqual(item, *target);
        if (beside && !after) rebuilt.push_back(value);
        rebuilt.push_back(std::move(item));
        if (beside && after) rebuilt.push_back(value);
        insertions += beside;
    }
    list = std::move(rebuilt);
    return insertions;
}

// Every item replaced by what `change` makes of its text. When an item is not a text, or the
// change fails for one, the list stays as it was and the answer is false.
template <typename Change>
bool changeEveryText(ScriptList& list, Change change) {
    ScriptList rebuilt;
    rebuilt.reserve(list.size());
    for (const ScriptValue& item : list) {
        const std::string* text = item.text();
        if (!text) return false;
        std::optional<std::string> changed = change(*text);
        if (!changed) return false;
        rebuilt.push_back(ScriptValue::ofText(std::move(*changed)));
    }
    list = std::move(rebuilt);
    return true;
}

// Keeps the items the pattern matches (or, with `keepMatching` false, does not match). When
// an item is not a text or the pattern is invalid, the list stays as it was.
bool filterByPattern(ScriptList& list, const ScriptValue& pattern, bool keepMatching,
                     RegexCache& regexes) {
    const std::string* patternText = pattern.text();
    if (!patternText) return false;
    ScriptList kept;
    for (const ScriptValue& item : list) {
        const std::string* text = item.text();
        if (!text) return false;
        const std::optional<bool> matched = regexMatches(regexes, *text, *patternText);
        if (!matched) return false;
        if (*matched == keepMatching) kept.push_back(item);
    }
    list = std::move(kept);
    return true;
}

// A2 and A3 of the numbering: a number, or a non-empty text read as one; 1 otherwise.
int32_t numberingArgument(const ScriptValue& value) {
    const std::string* text = value.text();
    if (!value.number() && !(text && !text->empty())) return 1;
    return int32ValueOf(value).value_or(1);
}

bool prependIndex(ScriptList& list, const ListArguments& arguments) {
    const std::string* givenFormat = arguments[1].text();
    const std::string_view format = givenFormat && !givenFormat->empty()
                                        ? std::string_view(*givenFormat)
                                        : kDefaultNumberingFormat;
    // Both are 32-bit, so the number cannot overflow 64 bits before it leaves the 32 bits
    // that the format is given.
    int64_t number = numberingArgument(arguments[2]);
    const int64_t step = numberingArgument(arguments[3]);
    return changeEveryText(list, [&](const std::string& text) -> std::optional<std::string> {
        if (number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        std::optional<std::string> prefix = formatInteger(format, int32_t(number));
        number += step;
        if (!prefix) return std::nullopt;
        return *prefix + text;
    });
}

}  // namespace

std::optional<ScriptValue> handleList(ScriptList& list, std::string_view operation,
                                      const ListArguments& arguments, RegexCache& regexes) {
    const std::optional<ListOperation> named = operationNamed(operation);
    if (!named) return std::nullopt;
    const ScriptValue& a1 = arguments[1];
    const ScriptValue& a2 = arguments[2];
    switch (*named) {
        case ListOperation::ObjectAtIndex:
            return objectAtIndex(list, a1);
        case ListOperation::IndexOfObject: {
            const std::optional<size_t> position = positionOf(list, a1);
            return ScriptValue::ofInteger(position ? int32_t(*position + 1) : -1);
        }
        case ListOperation::ContainsObject:
            return yesNo(positionOf(list, a1).has_value());
        case ListOperation::Count:
            return ScriptValue::ofInteger(int32_t(list.size()));
        case ListOperation::Pop:
            return takeItem(list, true);
        case ListOperation::Shift:
            return takeItem(list, false);
        case ListOperation::Push:
            list.push_back(a1);
            return std::nullopt;
        case ListOperation::Unshift:
            list.insert(list.begin(), a1);
            return std::nullopt;
        case ListOperation::AddObjectsFromList:
            if (const ScriptList* items = a1.list()) {
                // Copied first: the list may be appended to itself.
                const ScriptList added = *items;
                list.insert(list.end(), added.begin(), added.end());
            }
            return std::nullopt;
        case ListOperation::SetList:
            if (const ScriptList* items = a1.list()) list = ScriptList(*items);
            return std::nullopt;
        case ListOperation::Head:
            keepItems(list, a1, true);
            return std::nullopt;
        case ListOperation::Tail:
            keepItems(list, a1, false);
            return std::nullopt;
        case ListOperation::RemoveLastObject:
            takeItem(list, true);
            return std::nullopt;
        case ListOperation::RemoveObject:
            removeEqual(list, a1);
            return std::nullopt;
        case ListOperation::RemoveAllObjects:
            list.clear();
            return std::nullopt;
        case ListOperation::RemoveObjectsInList:
            if (const ScriptList* items = a1.list()) removeAnyOf(list, *items);
            return std::nullopt;
        case ListOperation::Sort:
            sortList(list, a1);
            return std::nullopt;
        case ListOperation::Join:
            return joined(list, a1);
        case ListOperation::Uniq:
            list = uniqueItems(list);
            return std::nullopt;
        case ListOperation::Grep:
        case ListOperation::NotGrep:
            filterByPattern(list, a1, *named == ListOperation::Grep, regexes);
            return std::nullopt;
        case ListOperation::InsertAfterEveryItem:
        case ListOperation::InsertBeforeEveryItem:
            insertBeside(list, a1, *named == ListOperation::InsertAfterEveryItem, nullptr);
            return std::nullopt;
        case ListOperation::InsertAfterTheItem:
        case ListOperation::InsertBeforeTheItem:
            return ScriptValue::ofInteger(
                int32_t(insertBeside(list, a2, *named == ListOperation::InsertAfterTheItem, &a1)));
        case ListOperation::AppendTextToEveryItem: {
            const std::string added = description(a1);
            changeEveryText(list, [&](const std::string& text) { return text + added; });
            return std::nullopt;
        }
        case ListOperation::PrependTextToEveryItem: {
            const std::string added = description(a1);
            changeEveryText(list, [&](const std::string& text) { return added + text; });
            return std::nullopt;
        }
        case ListOperation::ReplaceTextToEveryItem: {
            const std::string* pattern = a1.text();
            const std::string* replacement = a2.text();
            if (!pattern || !replacement) return std::nullopt;
            changeEveryText(list, [&](const std::string& text) {
                return regexReplace(regexes, text, *pattern, *replacement);
            });
            return std::nullopt;
        }
        case ListOperation::PrependIndexToEveryItem:
            prependIndex(list, arguments);
            return std::nullopt;
        case ListOperation::IsEqualToList: {
            const ScriptList* other = a1.list();
            return yesNo(other && std::equal(list.begin(), list.end(), other->begin(), other->end(),
                                             valuesEqual));
        }
    }
    return std::nullopt;
}

}  // namespace quorvik::commands
