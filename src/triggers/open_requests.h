// What other programs hand to the running program: files opened with it, URLs of its
// schemes, and service requests (text, file names or a URL selected elsewhere, answered
// with a text that replaces the selection). Each runs a handler of the script; none is
// subject to the event switchboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/events/command_event_table.h"
#include "core/runner/handler_call.h"
#include "core/value/script_value.h"

namespace quorvik::triggers {

// A package is a folder that the desktop shows as one item: a bundle (a name ending in
// ".app", or a folder holding Contents/Info.plist).
bool isPackage(const std::string& path);

// correctPath: the paths that exist, in order; a folder that is not a package gets a
// trailing "/".
ScriptList correctPath(const std::vector<std::string>& paths);

// What a service request carries; the first present of file names, text and URL is used.
struct ServicePasteboard {
    std::optional<std::vector<std::string>> fileNames{};
    std::optional<std::string> text{};
    std::optional<std::string> url{};
};

class OpenRequests {
  public:
    // Each request raises runServiceCount; a service answers with serviceReplaceString
    // as it stands after the handler ran.
    OpenRequests(core::RunHandler run, int64_t& runServiceCount,
                 const std::optional<std::string>& serviceReplaceString);

    // application:openFiles: "doOpenFile" with the corrected paths.
    void application_openFiles(const std::vector<std::string>& paths);

    // 'GURL'/'GURL': "doOpenURL" with the URL text, when the direct parameter has one.
    void handleAppleEvent_getURL(const AppleEvent& event, AppleEvent& reply);

    // doService: "doFileService" (corrected paths), "doTextService" (text), "doOpenURL"
    // (URL) or, for an empty pasteboard, "doService"; the text that replaces the caller's
    // selection, if any.
    std::optional<std::string> doService(const ServicePasteboard& pasteboard);

    void addCommands(core::CommandOperations& operations);

  private:
    core::RunHandler run_;
    int64_t& runServiceCount_;
    const std::optional<std::string>& serviceReplaceString_;
};

}  // namespace quorvik::triggers
