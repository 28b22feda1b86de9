#include "core/store/named_value_store.h"

#include <algorithm>

#include "core/base/ascii.h"
#include "core/store/text_sorting.h"
#include "core/value/value_description.h"

namespace quorvik::core {

namespace {

// Names and keys given as other values than texts become their printable description.
std::string nameOf(const ScriptValue& value) {
    return description(value);
}

// The answer of a listing: sorted when the ordering applies to all the items.
ScriptValue sortedList(std::vector<ScriptValue> items, const ScriptList& request) {
    const std::string* ordering = request.size() >= 2 ? request[1].text() : nullptr;
    if (!ordering) return ScriptValue::ofList(std::move(items));
    const bool allTexts = std::all_of(items.begin(), items.end(),
                                      [](const ScriptValue& item) { return item.text(); });
    const bool allNumbers = std::all_of(items.begin(), items.end(),
                                        [](const ScriptValue& item) { return item.number(); });
    if (allTexts) {
        std::vector<std::string> texts;
        texts.reserve(items.size());
        for (const ScriptValue& item : items)
            texts.push_back(*item.text());
        if (sortTexts(texts, *ordering)) {
            items.clear();
            for (std::string& text : texts)
                items.push_back(ScriptValue::ofText(std::move(text)));
        }
    } else if (allNumbers && isOrderingName(*ordering)) {
        // Every ordering puts numbers in the order of their values.
        std::stable_sort(items.begin(), items.end(),
                         [](const ScriptValue& a, const ScriptValue& b) {
                             return a.number()->asDouble() < b.number()->asDouble();
                         });
    }
    return ScriptValue::ofList(std::move(items));
}

}  // namespace

const ScriptValue* ValueTable::find(const std::string& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second->second;
}

void ValueTable::set(const std::string& key, ScriptValue value) {
    if (const auto found = index_.find(key); found != index_.end()) {
        found->second->second = std::move(value);
        return;
    }
    entries_.emplace_back(key, std::move(value));
    index_.emplace(key, std::prev(entries_.end()));
}

void ValueTable::erase(const std::string& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    entries_.erase(found->second);
    index_.erase(found);
}

void ValueTable::clear() {
    entries_.clear();
    index_.clear();
}

ValueTable& NamedValueStore::table(const std::string& name) {
    return tables_[name];
}

bool NamedValueStore::isTemporaryTableName(std::string_view name) {
    auto startsWithIgnoringCase = [&](std::string_view prefix) {
        if (name.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (asciiLower(name[i]) != prefix[i]) return false;
        }
        return true;
    };
    for (std::string_view prefix : {"temp", "tmp"}) {
        if (!startsWithIgnoringCase(prefix)) continue;
        if (name.size() == prefix.size()) return true;
        const char next = name[prefix.size()];
        if (next == '-' || next == '_' || next == ' ') return true;
    }
    return false;
}

void NamedValueStore::removeTemporaryTables() {
    std::erase_if(tables_, [](const auto& entry) { return isTemporaryTableName(entry.first); });
}

void NamedValueStore::init() {
    tables_.clear();
}

void NamedValueStore::setValue(const ScriptList& items) {
    if (items.size() != 3) return;
    table(nameOf(items[0])).set(nameOf(items[1]), items[2]);
}

std::optional<ScriptValue> NamedValueStore::getValue(const ScriptList& items) {
    if (items.size() < 2) return std::nullopt;
    if (const ScriptValue* value = table(nameOf(items[0])).find(nameOf(items[1]))) return *value;
    return items.size() >= 3 ? items[2] : ScriptValue::missingValue();
}

std::optional<ScriptValue> NamedValueStore::getList(const ScriptList& items) {
    if (items.size() != 2) return std::nullopt;
    if (const ScriptValue* value = table(nameOf(items[0])).find(nameOf(items[1]))) return *value;
    return ScriptValue::ofList({});
}

void NamedValueStore::deleteValue(const ScriptList& items) {
    if (items.size() != 2) return;
    table(nameOf(items[0])).erase(nameOf(items[1]));
}

void NamedValueStore::deleteAllValue(const ScriptList& items) {
    if (items.size() != 1) return;
    table(nameOf(items[0])).clear();
}

std::optional<ScriptValue> NamedValueStore::allKeys(const ScriptList& items) {
    if (items.empty()) return std::nullopt;
    std::vector<ScriptValue> keys;
    for (const auto& [key, value] : table(nameOf(items[0])).entries())
        keys.push_back(ScriptValue::ofText(key));
    return sortedList(std::move(keys), items);
}

std::optional<ScriptValue> NamedValueStore::allValues(const ScriptList& items) {
    if (items.empty()) return std::nullopt;
    std::vector<ScriptValue> values;
    for (const auto& [key, value] : table(nameOf(items[0])).entries())
        values.push_back(value);
    return sortedList(std::move(values), items);
}

}  // namespace quorvik::core
