// Starting the program when the user logs in, through an XDG autostart entry: a desktop
// entry file in $XDG_CONFIG_HOME/autostart that runs the program's bundle.
#pragma once

#include <string>
#include <string_view>

#include "core/base/result.h"

namespace quorvik::menubar {

class LoginItems {
  public:
    // The program: its bundle path, bundle identifier, display name, and the command that
    // runs it (the quorvik executable's absolute path).
    LoginItems(std::string bundlePath, std::string bundleIdentifier, std::string name,
               std::string executable);

    // $XDG_CONFIG_HOME/autostart/<identifier>.desktop, or ~/.config/autostart/... when
    // XDG_CONFIG_HOME is unset or not an absolute path. The identifier becomes a file name
    // that stays in that folder: "/" becomes "_", and an empty identifier, "." or ".."
    // becomes "_". Empty when no home folder can be found.
    static std::string autostartPath(std::string_view bundleIdentifier);

    // Whether an autostart entry launches this bundle: the entry named after the identifier,
    // or any other *.desktop file in the folder whose X-Quorvik-Bundle is the bundle path,
    // unless it is Hidden=true (how the desktop switches an entry off). A folder that
    // cannot be read holds no entries. Always false for an empty bundle path.
    bool isLaunchAutomaticallyOnLogin() const;

    // Enabling writes the entry named after the identifier (creating the folder) unless an
    // entry already launches the bundle; disabling removes the first entry that launches
    // it. Otherwise nothing changes.
    Result<void> setLaunchAutomaticallyOnLogin(bool enabled);

  private:
    std::string bundlePath_;
    std::string bundleIdentifier_;
    std::string name_;
    std::string executable_;
};

}  // namespace quorvik::menubar
