#include "platform/system_configuration/dynamic_store.h"

#include <algorithm>
#include <set>

namespace quorvik::platform::system_configuration {

struct DynamicStore::Watch::Watcher {
    std::set<std::string, std::less<>> keys;
    ChangeHandler handler;
    bool active = true;
};

DynamicStore::Watch& DynamicStore::Watch::operator=(Watch&& other) noexcept {
    if (this != &other) {
        cancel();
        watcher_ = std::move(other.watcher_);
    }
    return *this;
}

void DynamicStore::Watch::cancel() {
    if (!watcher_) return;
    watcher_->active = false;
    // What the handler holds goes now, not when the store next tidies its list.
    watcher_->handler = nullptr;
    watcher_.reset();
}

DynamicStore::DynamicStore(std::vector<KeyGroup> groups, core::SystemLog log)
    : groups_(std::move(groups)), log_(std::move(log)) {}

DynamicStore::~DynamicStore() = default;

std::optional<ScriptValue> DynamicStore::value(std::string_view key) {
    start();
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

DynamicStore::Watch DynamicStore::watch(const std::vector<std::string>& keys,
                                        ChangeHandler handler) {
    start();
    std::erase_if(watchers_, [](const auto& watcher) { return !watcher->active; });
    auto watcher = std::make_shared<Watch::Watcher>();
    watcher->keys.insert(keys.begin(), keys.end());
    watcher->handler = std::move(handler);
    watchers_.push_back(watcher);
    return Watch(std::move(watcher));
}

void DynamicStore::setByHand(std::string_view key, std::optional<ScriptValue> value) {
    start();
    const auto found = values_.find(key);
    if (!value) {
        if (found == values_.end()) return;
        values_.erase(found);
    } else if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(*value));
    } else if (found->second != *value) {
        found->second = std::move(*value);
    } else {
        return;
    }
    report({std::string(key)});
}

void DynamicStore::start() {
    if (started_) return;
    started_ = true;
    // Watching starts before the reading, so that no change falls between the two.
    for (size_t index = 0; index < groups_.size(); ++index) {
        if (!groups_[index].watchChanges) continue;
        for (auto& source : groups_[index].watchChanges([this, index] { refresh(index); }))
            sources_.push_back(std::move(source));
    }
    for (const KeyGroup& group : groups_) {
        Result<KeyValues> read = group.read();
        if (!read) {
            if (log_) log_("the " + group.name + " keys cannot be read: " + read.error().message);
            continue;
        }
        values_.merge(*read);
    }
}

void DynamicStore::refresh(size_t groupIndex) {
    const KeyGroup& group = groups_[groupIndex];
    Result<KeyValues> fresh = group.read();
    if (!fresh) {
        if (log_)
            log_("the " + group.name + " keys cannot be read again: " + fresh.error().message);
        return;
    }
    std::vector<std::string> changed;
    for (auto entry = values_.begin(); entry != values_.end();) {
        if (group.owns(entry->first) && !fresh->contains(entry->first)) {
            changed.push_back(entry->first);
            entry = values_.erase(entry);
        } else {
            ++entry;
        }
    }
    for (auto& [key, value] : *fresh) {
        const auto found = values_.find(key);
        if (found != values_.end() && found->second == value) continue;
        changed.push_back(key);
        values_.insert_or_assign(key, std::move(value));
    }
    std::sort(changed.begin(), changed.end());
    if (!changed.empty()) report(changed);
}

void DynamicStore::report(const std::vector<std::string>& changedKeys) {
    // A copy: handlers may watch and cancel while the report goes round.
    const std::vector<std::shared_ptr<Watch::Watcher>> watchers = watchers_;
    for (const std::shared_ptr<Watch::Watcher>& watcher : watchers) {
        std::vector<std::string> theirs;
        for (const std::string& key : changedKeys) {
            if (watcher->keys.contains(key)) theirs.push_back(key);
        }
        if (theirs.empty() || !watcher->active) continue;
        // A copy, so that the handler may cancel its own watch while it runs.
        const ChangeHandler handler = watcher->handler;
        if (handler) handler(theirs);
    }
}

}  // namespace quorvik::platform::system_configuration
