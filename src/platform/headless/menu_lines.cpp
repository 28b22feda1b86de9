#include "platform/headless/menu_lines.h"

#include <charconv>

namespace quorvik::platform::headless {

namespace {

std::string numberText(double value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string itemLine(const MenuItem& item) {
    std::string line = item.styledTitle ? item.styledTitle->plainText : item.title;
    if (item.tag != 0) line += " [tag " + std::to_string(item.tag) + "]";
    if (item.state == MenuItemState::On) line += " [on]";
    if (item.state == MenuItemState::Mixed) line += " [mixed]";
    if (!item.enabled) line += " [disabled]";
    if (item.image) line += " [image " + sizeText(item.image->width(), item.image->height()) + "]";
    if (item.action == MenuAction::ChooseLaunchAtLogin) line += " [launch at login]";
    if (item.action == MenuAction::Quit) line += " [quit]";
    return line;
}

void addLines(const Menu& menu, const std::string& indent, std::vector<std::string>& lines) {
    for (const MenuEntry& entry : menu.entries) {
        const MenuItem* item = std::get_if<MenuItem>(&entry);
        if (!item) {
            lines.push_back(indent + "---");
            continue;
        }
        lines.push_back(indent + itemLine(*item));
        if (item->submenu) addLines(*item->submenu, indent + "  ", lines);
    }
}

}  // namespace

std::string sizeText(double width, double height) {
    return numberText(width) + "x" + numberText(height);
}

std::vector<std::string> menuLines(const Menu& menu) {
    std::vector<std::string> lines;
    addLines(menu, "", lines);
    return lines;
}

}  // namespace quorvik::platform::headless
