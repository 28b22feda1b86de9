#include "platform/headless/headless_status_bar.h"

#include <charconv>
#include <utility>

#include "platform/headless/menu_lines.h"

namespace quorvik::platform::headless {

namespace {

std::string lengthText(double length) {
    if (length == kVariableStatusItemLength) return "variable";
    if (length == kSquareStatusItemLength) return "square";
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, length);
    return std::string(buffer, written.ptr);
}

std::string imageText(const ImagePointer& image) {
    if (!image) return "none";
    return image->source() + " " + sizeText(image->width(), image->height());
}

// The first item in the menu and its submenus, depth first, that matches and can be chosen.
MenuItem* findItem(Menu& menu, const std::function<bool(const MenuItem&)>& matches) {
    for (MenuEntry& entry : menu.entries) {
        MenuItem* item = std::get_if<MenuItem>(&entry);
        if (!item) continue;
        if (item->enabled && !item->submenu && matches(*item)) return item;
        if (item->submenu && item->enabled) {
            if (MenuItem* inner = findItem(*item->submenu, matches)) return inner;
        }
    }
    return nullptr;
}

}  // namespace

HeadlessStatusItem::HeadlessStatusItem(HeadlessStatusBar& bar, double length)
    : bar_(bar), length_(length) {
    bar_.item_ = this;
    bar_.report("status created " + lengthText(length));
}

HeadlessStatusItem::~HeadlessStatusItem() {
    if (bar_.item_ == this) bar_.item_ = nullptr;
    bar_.report("status removed");
}

void HeadlessStatusItem::setLength(double length) {
    length_ = length;
    bar_.report("status length " + lengthText(length));
}

void HeadlessStatusItem::setTitle(const std::string& title) {
    title_ = title;
    bar_.report("status title " + title);
}

void HeadlessStatusItem::setStyledTitle(const std::optional<StyledText>& title) {
    styledTitle_ = title;
    bar_.report("status styled-title " + (title ? title->plainText : std::string("none")));
}

void HeadlessStatusItem::setImage(ImagePointer image) {
    image_ = std::move(image);
    bar_.report("status image " + imageText(image_));
}

void HeadlessStatusItem::setAlternateImage(ImagePointer image) {
    alternateImage_ = std::move(image);
    bar_.report("status alternate-image " + imageText(alternateImage_));
}

void HeadlessStatusItem::setToolTip(const std::string& toolTip) {
    toolTip_ = toolTip;
    bar_.report("status tooltip " + toolTip);
}

void HeadlessStatusItem::setMenu(MenuPointer menu) {
    menu_ = std::move(menu);
    if (menu_) {
        bar_.reportMenu("status menu", menu_);
    } else {
        bar_.report("status menu none");
    }
}

void HeadlessStatusItem::popUpMenu(MenuPointer menu) {
    bar_.show(std::move(menu), "popup");
}

void HeadlessStatusItem::setActionMask(uint64_t mask) {
    actionMask_ = mask;
    bar_.report("status action-mask " + std::to_string(mask));
}

std::vector<std::string> HeadlessStatusItem::describe() const {
    std::vector<std::string> lines{
        "status length " + lengthText(length_),
        "status title " + title_,
        "status styled-title " + (styledTitle_ ? styledTitle_->plainText : std::string("none")),
        "status image " + imageText(image_),
        "status alternate-image " + imageText(alternateImage_),
        "status tooltip " + toolTip_,
    };
    if (menu_) {
        lines.push_back("status menu");
        for (const std::string& line : menuLines(*menu_))
            lines.push_back("menu " + line);
    } else {
        lines.push_back("status menu none");
    }
    return lines;
}

std::unique_ptr<StatusItem> HeadlessStatusBar::createStatusItem(double length) {
    return std::make_unique<HeadlessStatusItem>(*this, length);
}

void HeadlessStatusBar::popUpContextMenu(MenuPointer menu, Point topLeft) {
    char x[32], y[32];
    const auto xEnd = std::to_chars(x, x + sizeof x, topLeft.x).ptr;
    const auto yEnd = std::to_chars(y, y + sizeof y, topLeft.y).ptr;
    show(std::move(menu), "context-menu " + std::string(x, xEnd) + " " + std::string(y, yEnd));
}

void HeadlessStatusBar::report(std::string_view line) const {
    if (listener_) listener_(line);
}

void HeadlessStatusBar::reportMenu(std::string_view heading, const MenuPointer& menu) const {
    report(heading);
    for (const std::string& line : menuLines(*menu))
        report("menu " + line);
}

void HeadlessStatusBar::show(MenuPointer menu, std::string_view heading) {
    if (!menu) return;
    shown_ = std::move(menu);
    reportMenu(heading, shown_);
}

bool HeadlessStatusBar::click() {
    if (!item_) return false;
    if (MenuPointer menu = item_->menu()) {
        show(std::move(menu), "menu-open");
    } else if (events_.click) {
        events_.click();
    }
    return true;
}

bool HeadlessStatusBar::doubleClick() {
    if (!item_) return false;
    if (!item_->menu() && events_.doubleClick) events_.doubleClick();
    return true;
}

bool HeadlessStatusBar::rightClick() {
    if (!item_) return false;
    if (events_.rightMouseDown) events_.rightMouseDown();
    return true;
}

bool HeadlessStatusBar::chooseWhere(const std::function<bool(const MenuItem&)>& matches) {
    if (!shown_) return false;
    const MenuPointer menu = shown_;  // the choice may replace the menus
    MenuItem* item = findItem(*menu, matches);
    if (!item) return false;
    // As on the desktop, the menu closes before the chosen item acts.
    closeMenu();
    report("menu-chosen " + (item->styledTitle ? item->styledTitle->plainText : item->title));
    if (events_.menuItemChosen) events_.menuItemChosen(*item);
    return true;
}

bool HeadlessStatusBar::choose(std::string_view title) {
    return chooseWhere([&](const MenuItem& item) { return item.title == title; });
}

bool HeadlessStatusBar::chooseTag(int64_t tag) {
    return chooseWhere([&](const MenuItem& item) { return item.tag == tag; });
}

bool HeadlessStatusBar::closeMenu() {
    if (!shown_) return false;
    const MenuPointer closed = std::exchange(shown_, nullptr);
    report("menu-closed");
    if (events_.menuDidClose) events_.menuDidClose(closed);
    return true;
}

}  // namespace quorvik::platform::headless
