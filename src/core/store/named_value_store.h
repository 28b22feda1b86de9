// The named value store: named tables of values that outlive a reload of the script (and,
// saved by the program, a restart). Scripts use it through the 'Dict' command events,
// whose operations are the members below: each reads its direct parameter as a list and
// does nothing, answering nothing, when the list has another number of items than it takes.
#pragma once

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/value/script_value.h"

namespace quorvik::core {

// One table: keys (texts, compared exactly) to values, in the order the keys were first set.
class ValueTable {
  public:
    ValueTable() = default;
    // The index points into the list, so a table moves but is not copied.
    ValueTable(ValueTable&&) = default;
    ValueTable& operator=(ValueTable&&) = default;
    ValueTable(const ValueTable&) = delete;
    ValueTable& operator=(const ValueTable&) = delete;

    const ScriptValue* find(const std::string& key) const;
    void set(const std::string& key, ScriptValue value);
    void erase(const std::string& key);
    void clear();
    size_t size() const { return entries_.size(); }
    const std::list<std::pair<std::string, ScriptValue>>& entries() const { return entries_; }

  private:
    std::list<std::pair<std::string, ScriptValue>> entries_;
    std::unordered_map<std::string, std::list<std::pair<std::string, ScriptValue>>::iterator>
        index_;
};

class NamedValueStore {
  public:
    // The table of a name, made empty the first time any operation names it.
    ValueTable& table(const std::string& name);
    const std::unordered_map<std::string, ValueTable>& tables() const { return tables_; }

    // Whether a table is working space that is never saved: its name starts with "temp" or
    // "tmp" in any case, followed by "-", "_", a blank or the end of the name.
    static bool isTemporaryTableName(std::string_view name);
    // Drops the temporary tables, before the store is saved.
    void removeTemporaryTables();

    // 'Init': removes every table.
    void init();
    // 'SetV' {name, key, value}.
    void setValue(const ScriptList& items);
    // 'GetV' {name, key[, default, ...]}: the value, else the default, else missing value.
    std::optional<ScriptValue> getValue(const ScriptList& items);
    // 'GetL' {name, key}: the value, else an empty list.
    std::optional<ScriptValue> getList(const ScriptList& items);
    // 'DelV' {name, key}.
    void deleteValue(const ScriptList& items);
    // 'DelA' {name}: empties the table, which stays.
    void deleteAllValue(const ScriptList& items);
    // 'AKey' / 'AVal' {name[, ordering, ...]}: the keys or values, sorted by the ordering
    // of text_sorting.h (values only when all are texts, or all numbers, which sort by
    // value); in the table's order for any other ordering or none.
    std::optional<ScriptValue> allKeys(const ScriptList& items);
    std::optional<ScriptValue> allValues(const ScriptList& items);

  private:
    std::unordered_map<std::string, ValueTable> tables_;
};

}  // namespace quorvik::core
