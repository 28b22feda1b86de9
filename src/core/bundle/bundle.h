// A program's bundle: a folder Name.app holding Contents/Info.plist (what the program is
// called, its identifier, version and URL schemes) and the script in
// Contents/Resources/Scripts/main.scpt, with an optional init.scpt beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace quorvik::core {

struct Bundle {
    std::string path;        // absolute, without a trailing "/"
    std::string identifier;  // CFBundleIdentifier, else made from the name
    std::string name;        // CFBundleName, else the folder's name without ".app"
    std::string version;     // CFBundleShortVersionString, may be empty
    // Every CFBundleURLSchemes entry of every CFBundleURLTypes entry, in order.
    std::vector<std::string> urlSchemes;
    // The MIME types of the documents it opens (CFBundleDocumentTypes'
    // CFBundleTypeMIMETypes).
    std::vector<std::string> documentMimeTypes;

    std::string resourcesPath() const { return path + "/Contents/Resources"; }
    std::string scriptsPath() const { return resourcesPath() + "/Scripts"; }
    std::string mainScriptPath() const { return scriptsPath() + "/main.scpt"; }
    std::string initScriptPath() const { return scriptsPath() + "/init.scpt"; }
};

// Reads the bundle at the path. Fails when the folder or its Info.plist cannot be read or
// is no property list; a missing main script is not an error (the program then runs
// without one).
Result<Bundle> readBundle(std::string_view path);

// The bundle an executable lies in when it is placed at Name.app/Contents/Linux/: the
// folder two levels above the executable's own, when that holds Contents/Info.plist.
std::optional<std::string> bundleOfExecutable(std::string_view executablePath);

// An identifier for a bundle without one: "org.quorvik." and the name with everything but
// ASCII letters and digits as "-".
std::string identifierForName(std::string_view name);

}  // namespace quorvik::core
