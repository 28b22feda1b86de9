#include "menubar/menu_cache.h"

#include "core/value/value_description.h"

namespace quorvik::menubar {

std::string MenuCache::cacheKey(const ScriptList& description) {
    std::string key;
    for (const ScriptValue& element : description) {
        const std::string* text = element.text();
        key += text ? *text : quorvik::description(element);
    }
    return key;
}

platform::MenuPointer MenuCache::findMenuFromCache(const std::string& key) {
    for (size_t i = 0; i < menus_.size(); ++i) {
        if (keys_[i] != key) continue;
        platform::MenuPointer menu = menus_[i];
        addObjectToFront(menus_, menu, kMaxCount);
        addObjectToFront(keys_, key, kMaxCount);
        return menu;
    }
    return nullptr;
}

void MenuCache::add(const std::string& key, platform::MenuPointer menu) {
    addObjectToFront(menus_, std::move(menu), kMaxCount);
    addObjectToFront(keys_, key, kMaxCount);
}

}  // namespace quorvik::menubar
