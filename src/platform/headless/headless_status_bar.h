// The headless status bar: the status item and the menus shown, kept in memory and
// reported as lines of text to a listener (the console prints them); the user's clicks,
// menu choices and closing of menus are played by calling its operations.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status_bar.h"

namespace quorvik::platform::headless {

class HeadlessStatusBar;

class HeadlessStatusItem final : public StatusItem {
  public:
    explicit HeadlessStatusItem(HeadlessStatusBar& bar, double length);
    ~HeadlessStatusItem() override;

    void setLength(double length) override;
    void setTitle(const std::string& title) override;
    void setStyledTitle(const std::optional<StyledText>& title) override;
    void setImage(ImagePointer image) override;
    void setAlternateImage(ImagePointer image) override;
    void setToolTip(const std::string& toolTip) override;
    void setMenu(MenuPointer menu) override;
    MenuPointer menu() const override { return menu_; }
    void popUpMenu(MenuPointer menu) override;
    void setActionMask(uint64_t mask) override;

    double length() const { return length_; }
    const std::string& title() const { return title_; }
    const std::optional<StyledText>& styledTitle() const { return styledTitle_; }
    const ImagePointer& image() const { return image_; }
    const ImagePointer& alternateImage() const { return alternateImage_; }
    const std::string& toolTip() const { return toolTip_; }
    uint64_t actionMask() const { return actionMask_; }

    // Every setting as lines, as "status" prints them.
    std::vector<std::string> describe() const;

  private:
    HeadlessStatusBar& bar_;
    double length_;
    std::string title_;
    std::optional<StyledText> styledTitle_;
    ImagePointer image_;
    ImagePointer alternateImage_;
    std::string toolTip_;
    MenuPointer menu_;
    uint64_t actionMask_ = 0;
};

class HeadlessStatusBar final : public StatusBar {
  public:
    // Receives each change as a line: "status title Hello", "menu   Child [on]"...
    using Listener = std::function<void(std::string_view line)>;

    void setEvents(Events events) override { events_ = std::move(events); }
    std::unique_ptr<StatusItem> createStatusItem(double length) override;
    void popUpContextMenu(MenuPointer menu, Point topLeft) override;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // The status item, while one exists.
    HeadlessStatusItem* statusItem() const { return item_; }
    // The menu being shown (the item's after a click, a pop-up or a context menu).
    const MenuPointer& shownMenu() const { return shown_; }

    // The user's hands. Each answers false when there is nothing to act on.
    // A left click: opens the item's menu when it has one, else the click event.
    bool click();
    bool doubleClick();
    bool rightClick();
    // Chooses the first enabled item of the shown menu (submenus included, in order) with
    // the title, or with the tag, then closes the menu.
    bool choose(std::string_view title);
    bool chooseTag(int64_t tag);
    // Closes the shown menu without choosing.
    bool closeMenu();

  private:
    friend class HeadlessStatusItem;
    void report(std::string_view line) const;
    void reportMenu(std::string_view heading, const MenuPointer& menu) const;
    void show(MenuPointer menu, std::string_view heading);
    bool chooseWhere(const std::function<bool(const MenuItem&)>& matches);

    Events events_;
    Listener listener_;
    HeadlessStatusItem* item_ = nullptr;
    MenuPointer shown_;
};

}  // namespace quorvik::platform::headless
