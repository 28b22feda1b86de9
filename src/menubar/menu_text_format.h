// Menus from their text form. A script describes a menu as a flat list of texts: each text
// is the title of a new item, or a directive line starting with "---" that sets something
// on the last item (---tag 5, ---state on, ---disable, ---image path, ---html <b>x</b>),
// adds a separator, opens or closes a submenu, or sets something for the lines after it
// (---imageMaxWidth 16, ---baseURL http://...) or for the menu as a whole (the position of
// a context menu).
#pragma once

#include <map>
#include <string>

#include "core/value/script_value.h"
#include "platform/image.h"
#include "platform/menu.h"

namespace quorvik::menubar {

// What a build reads and writes besides the menu it makes.
struct MenuBuildContext {
    // The position given by ---contextMenuPositionX/Y, as written; "" when none is given
    // (each build starts by clearing them).
    std::string& contextMenuX;
    std::string& contextMenuY;
    // Pictures the script registered by name, for "---image qvik:name".
    const std::map<std::string, platform::ImagePointer>& nameToImageDic;
    platform::ImageLoader& images;
    // Replaces a leading "~/" in picture references.
    std::string homeDirectory;
};

// menuWithArray:delegate:selector: the menu a description makes. Every item made from a
// title line chooses MenuAction::SelectMenu. An element that is no text is read by its
// printable description. Every description makes a menu: lines that mean nothing where
// they stand (---disable before any item, an extra ---end submenu) are ignored, and
// submenus hang at most 100 levels deep (a deeper one hangs nowhere, like one opened
// before any item).
platform::MenuPointer menuWithArray(const ScriptList& description, MenuBuildContext& context);

}  // namespace quorvik::menubar
