// The program as one instance per bundle identifier on the desktop session: the first
// launch registers the identifier on the session bus and runs; a later launch finds the
// running one and hands it its files and URLs (or, with none, a reopen request), then
// ends. Without a session bus each launch runs on its own. The running instance also
// serves service requests of other programs on the bus (interface org.quorvik.Services,
// method DoService(kind s, items as) -> (replaced b, text s)), where kind is "files",
// "text", "url" or "" (nothing selected), and presses of its hot keys by name (method
// PressHotKey(name s) -> (fired b)), which a desktop's own shortcut settings can bind to.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace quorvik::platform {

struct ServiceRequest {
    std::optional<std::vector<std::string>> fileNames{};
    std::optional<std::string> text{};
    std::optional<std::string> url{};
};

struct LaunchRequests {
    std::vector<std::string> paths;  // files and folders to open
    std::vector<std::string> urls;   // URLs of the program's schemes
    bool operator==(const LaunchRequests&) const = default;
};

class ApplicationInstance {
  public:
    struct Handlers {
        std::function<void()> reopen;  // launched again, nothing to open
        std::function<void(const LaunchRequests& requests)> open;  // launched again with these
        // A service request; answers the text that replaces the caller's selection.
        std::function<std::optional<std::string>(const ServiceRequest& request)> service;
        // A hot key pressed by name; whether the program has one of that name.
        std::function<bool(const std::string& name)> hotKey;
    };

    // A valid application identifier for a bundle identifier: invalid characters become
    // "_", an element that starts with a digit gets "_" before it, and a name of one element
    // gets "org.quorvik." before it.
    static std::string applicationIdFor(std::string_view bundleIdentifier);

    // Registers the instance. The handlers run on the main loop when another launch hands
    // this one its requests.
    explicit ApplicationInstance(std::string_view bundleIdentifier, Handlers handlers);
    ~ApplicationInstance();
    ApplicationInstance(const ApplicationInstance&) = delete;
    ApplicationInstance& operator=(const ApplicationInstance&) = delete;

    // Whether another instance runs: then forward() hands it this launch's requests.
    bool isRemote() const;
    // Why the instance runs on its own (no session bus...), or empty.
    const std::string& notUniqueBecause() const { return notUniqueBecause_; }

    // Hands the requests to the running instance (a reopen when there are none) and waits
    // until they are sent.
    Result<void> forward(const LaunchRequests& requests);

    // Sends a service request to the running instance of a bundle identifier and answers
    // its replacement text (none when it gave none).
    static Result<std::optional<std::string>> requestService(std::string_view bundleIdentifier,
                                                             const ServiceRequest& request);

    // Presses the hot key of the name in the running instance of a bundle identifier, as
    // if its combination was pressed; whether the program has a hot key of that name.
    static Result<bool> requestHotKey(std::string_view bundleIdentifier, std::string_view name);

  private:
    struct Instance;
    std::unique_ptr<Instance> instance_;
    std::string notUniqueBecause_;
};

}  // namespace quorvik::platform
