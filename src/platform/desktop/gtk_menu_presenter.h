// Menus of the program shown at a point of the screen with GTK: the status item's pop-up
// menus and the context menus. Each is built from the menu model when it is shown;
// choosing an item and closing the menu are reported back.
#pragma once

#include <functional>

#include "platform/desktop/menu_presenter.h"

namespace quorvik::platform::desktop {

class GtkMenuPresenter final : public MenuPresenter {
  public:
    struct Reports {
        std::function<void(MenuItem& item)> chosen;
        std::function<void(const MenuPointer& menu)> closed;
    };

    // GTK must be initialised before the first menu is shown.
    explicit GtkMenuPresenter(Reports reports) : reports_(std::move(reports)) {}

    void setReports(Reports reports) { reports_ = std::move(reports); }

    void popUp(MenuPointer menu, std::optional<Point> at) override;

  private:
    Reports reports_;
};

}  // namespace quorvik::platform::desktop
