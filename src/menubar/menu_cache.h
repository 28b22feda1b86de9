// The menus the script described lately, kept so that a description given again is not
// built again: at most four, most recently used first, keyed by the description's texts
// joined without separators (the menu type is no part of the key).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/value/script_value.h"
#include "platform/menu.h"

namespace quorvik::menubar {

// addObjectToFront:arrayMaxCount: removes every entry equal to the object, puts the
// object first and drops entries from the end beyond the maximum.
template <typename T>
void addObjectToFront(std::vector<T>& list, T object, size_t maxCount) {
    std::erase(list, object);
    list.insert(list.begin(), std::move(object));
    if (list.size() > maxCount) list.resize(maxCount);
}

class MenuCache {
  public:
    static constexpr size_t kMaxCount = 4;

    // The key of a description: the texts of its elements concatenated in order.
    static std::string cacheKey(const ScriptList& description);

    // findMenuFromCache: the menu of the key, moved to the front; none when absent.
    platform::MenuPointer findMenuFromCache(const std::string& key);
    // Puts a newly built menu first.
    void add(const std::string& key, platform::MenuPointer menu);

    const std::vector<platform::MenuPointer>& prevMenuArray() const { return menus_; }
    const std::vector<std::string>& prevMenuTextArray() const { return keys_; }

  private:
    std::vector<platform::MenuPointer> menus_;  // prevMenuArray
    std::vector<std::string> keys_;             // prevMenuTextArray
};

}  // namespace quorvik::menubar
