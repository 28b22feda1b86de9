// The dynamic store: the system's state under keys such as "State:/Network/Global/IPv4",
// each holding a record or nothing, and watches that hear which keys changed.
//
// The key space is split into groups, each read as a whole from one part of the system (the
// network from the kernel, the host name from the host's files...) and each with sources
// that tell when it may have changed. Then the group is read again and only the keys whose
// value really differs are reported, so a notification that changed nothing a script sees
// runs no handler. The store reads the system and starts watching on its first use: a
// program that never asks opens no socket and no bus connection. Everything runs on the
// main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/log/system_log.h"
#include "core/value/script_value.h"
#include "platform/system_configuration/store_keys.h"

namespace quorvik::platform::system_configuration {

// Something that reports changes of the system for as long as it lives.
class ChangeSource {
  public:
    virtual ~ChangeSource() = default;
};
using ChangeSources = std::vector<std::unique_ptr<ChangeSource>>;

struct KeyGroup {
    // How log lines name the group: "network", "DNS".
    std::string name;
    // Whether a key lies in the group's part of the key space.
    std::function<bool(std::string_view key)> owns;
    // The group's keys with the values the system has now.
    std::function<Result<KeyValues>()> read;
    // Starts the sources that call `changed` when the group may have changed; empty for a
    // group that never changes while the program runs.
    std::function<ChangeSources(std::function<void()> changed)> watchChanges{};
};

class DynamicStore {
  public:
    // Receives the watched keys whose values changed, in the keys' order.
    using ChangeHandler = std::function<void(const std::vector<std::string>& changedKeys)>;

    // A watch in effect: the handler runs until the watch is cancelled or destroyed. It may
    // outlive the store.
    class Watch {
      public:
        Watch() = default;
        Watch(Watch&& other) noexcept = default;
        Watch& operator=(Watch&& other) noexcept;
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        ~Watch() { cancel(); }

        void cancel();

      private:
        friend class DynamicStore;
        struct Watcher;
        explicit Watch(std::shared_ptr<Watcher> watcher) : watcher_(std::move(watcher)) {}
        std::shared_ptr<Watcher> watcher_;
    };

    DynamicStore(std::vector<KeyGroup> groups, core::SystemLog log);
    ~DynamicStore();
    DynamicStore(const DynamicStore&) = delete;
    DynamicStore& operator=(const DynamicStore&) = delete;

    // The key's current value; none when the key has no value.
    std::optional<ScriptValue> value(std::string_view key);

    // Watches exactly these keys (no patterns).
    [[nodiscard]] Watch watch(const std::vector<std::string>& keys, ChangeHandler handler);

    // Sets the key's value (or, with none, takes it away) as if the system had changed it,
    // and reports the key if its value changed. The next change the key's group hears of
    // reads the system again, which replaces a value set by hand.
    void setByHand(std::string_view key, std::optional<ScriptValue> value);

  private:
    void start();
    // Reads the group again and reports what changed; a failed read keeps the old values.
    void refresh(size_t groupIndex);
    void report(const std::vector<std::string>& changedKeys);

    std::vector<KeyGroup> groups_;
    core::SystemLog log_;
    bool started_ = false;
    ChangeSources sources_;
    KeyValues values_;
    std::vector<std::shared_ptr<Watch::Watcher>> watchers_;
};

}  // namespace quorvik::platform::system_configuration
