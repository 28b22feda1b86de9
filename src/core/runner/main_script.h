// The program's main script as the runner holds it: loaded once, kept with its state from
// run to run, and dropped when its file changes so that the next run loads the new one.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "script/engine/script.h"

namespace quorvik::core {

class MainScript {
  public:
    MainScript(std::string path, script::ScriptHost& host);

    const std::string& path() const { return path_; }

    // releaseMainScriptIfChanged: reads the file's modification date; when it can be
    // read and differs from the one read last (or none was read yet), remembers it and drops
    // the loaded script. A file that cannot be read changes nothing.
    void releaseIfChanged();

    // The loaded script, loading it first when none is. None when the file cannot be
    // loaded; a script that does not compile gives its error each time it is asked for.
    // A run holds the shared pointer it gets, so a nested run that drops the script does
    // not end it.
    std::optional<script::ScriptResult<std::shared_ptr<script::Script>>> script();

    // Takes a script that was loaded from the file (or compiled from text when there is no
    // file) as the loaded one, with the file's date of now.
    void adopt(std::shared_ptr<script::Script> script);

    // Drops the loaded script (its state is lost unless it was stored).
    void release() { loaded_.reset(); }
    bool isLoaded() const { return loaded_ != nullptr; }
    // The loaded script, without loading one.
    const std::shared_ptr<script::Script>& loaded() const { return loaded_; }

  private:
    std::string path_;
    script::ScriptHost& host_;
    std::shared_ptr<script::Script> loaded_;
    std::optional<std::filesystem::file_time_type> date_;  // mainScriptDate
};

// doAppleScriptWithScriptFile: runs one handler (its name lower-cased, not cleaned) of a
// fresh copy of the script in a file, then stores the script back into the file whether
// the run failed or not. The handler's result, or none when the file cannot be loaded or
// the run fails.
std::optional<Descriptor> runHandlerOfScriptFile(const std::string& path,
                                                 std::string_view handlerName,
                                                 const Descriptor& arguments,
                                                 script::ScriptHost& host);

}  // namespace quorvik::core
