// Turning the text by which a script names a picture into the picture: a file path, a URL,
// "icon" and an application's name, or the name of a picture the script made earlier.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/image.h"

namespace quorvik::menubar {

// A path or a URL: a leading "~/" becomes the home folder (when it is known); then text
// starting with "http:", "https:" or "file:" (in any case) is loaded as a URL and anything
// else as a file. None when the loader finds no picture.
platform::ImagePointer imageWithPathOrURL(std::string_view text, platform::ImageLoader& loader,
                                          std::string_view home);

// The icon of an installed application named by its name or by the path of its desktop
// entry or bundle ("~/" expanded as above). The picture's source is "icon " and the name.
// None when no such application or icon is found.
platform::ImagePointer iconImageWithPath(std::string_view name, platform::ImageLoader& loader,
                                         std::string_view home);

// A status item's image reference, its three forms tried in order:
//   - the entry of nameToImageDic under exactly the text (a missing or empty entry falls
//     through). That picture is shared, and returned as it is: a caller that resizes it
//     must resize a copy, or every user of the name would see the new size;
//   - "icon NAME" anywhere in the text, NAME running to the end of its line: the icon of
//     that application (so "/x/my icon set/a.png" asks for the application "set/a.png");
//   - otherwise a path or URL, as imageWithPathOrURL.
platform::ImagePointer resolveImageReference(
    std::string_view text, const std::map<std::string, platform::ImagePointer>& nameToImageDic,
    platform::ImageLoader& loader, std::string_view home);

}  // namespace quorvik::menubar
