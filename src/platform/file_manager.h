// What the desktop's file manager does for files on the program's behalf: moving them to
// the user's trash, duplicating them beside themselves and giving them a custom icon.
#pragma once

#include <string>
#include <vector>

namespace quorvik::platform {

class FileManager {
  public:
    virtual ~FileManager() = default;

    // Moves each file or folder to the trash of the user, in the background and in order.
    // Whether each one got there is not reported; paths that do not exist are passed over.
    virtual void moveToTrash(std::vector<std::string> paths) = 0;

    // Copies each file or folder (with its contents, links as links) into its own folder
    // under the next free name the desktop gives copies ("a (copy).txt", "a (another
    // copy).txt", "a (3rd copy).txt"...), in the background and in order, never replacing
    // a file. What became of each is not reported.
    virtual void duplicate(std::vector<std::string> paths) = 0;

    // Makes the picture at `picture` (a path, or an http, https or file URL) the custom
    // icon the file manager shows for the file or folder at `path`. False when the file
    // does not exist, when its file system keeps no such metadata, or when no picture can
    // be loaded from `picture`.
    virtual bool setCustomIcon(const std::string& path, const std::string& picture) = 0;
};

}  // namespace quorvik::platform
