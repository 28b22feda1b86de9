#include "platform/desktop/gtk_menu_presenter.h"

#include <algorithm>
#include <memory>

#include <gtk/gtk.h>

#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

// What one shown menu needs while it is open: the model (its items are what the signals
// name) and where to report. Freed when the menu widget is destroyed.
struct ShownMenu {
    MenuPointer model;
    GtkMenuPresenter::Reports reports;
};

struct ItemActivation {
    std::shared_ptr<ShownMenu> shown;
    MenuItem* item;
};

GObjectPointer<GdkPixbuf> pixbufOf(const Image& image) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return nullptr;
    const BytesPointer bytes(g_bytes_new(image.rgba().data(), image.rgba().size()));
    const GObjectPointer<GdkPixbuf> full(
        gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, image.pixelWidth(),
                                  image.pixelHeight(), image.pixelWidth() * 4));
    if (!full) return nullptr;
    const int width = std::max(1, int(image.width() + 0.5));
    const int height = std::max(1, int(image.height() + 0.5));
    return GObjectPointer<GdkPixbuf>(
        gdk_pixbuf_scale_simple(full.get(), width, height, GDK_INTERP_BILINEAR));
}

GtkWidget* itemWidget(const std::shared_ptr<ShownMenu>& shown, MenuItem& item);

GtkWidget* menuWidget(const std::shared_ptr<ShownMenu>& shown, Menu& menu) {
    GtkWidget* widget = gtk_menu_new();
    for (MenuEntry& entry : menu.entries) {
        GtkWidget* child = std::holds_alternative<MenuSeparator>(entry)
                               ? gtk_separator_menu_item_new()
                               : itemWidget(shown, std::get<MenuItem>(entry));
        gtk_menu_shell_append(GTK_MENU_SHELL(widget), child);
    }
    return widget;
}

GtkWidget* itemWidget(const std::shared_ptr<ShownMenu>& shown, MenuItem& item) {
    GtkWidget* widget =
        item.state == MenuItemState::Off ? gtk_menu_item_new() : gtk_check_menu_item_new();
    if (item.state != MenuItemState::Off) {
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
        gtk_check_menu_item_set_inconsistent(GTK_CHECK_MENU_ITEM(widget),
                                             item.state == MenuItemState::Mixed);
    }
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    if (item.image) {
        if (const GObjectPointer<GdkPixbuf> pixbuf = pixbufOf(*item.image)) {
            gtk_box_pack_start(GTK_BOX(box), gtk_image_new_from_pixbuf(pixbuf.get()), FALSE, FALSE,
                               0);
        }
    }
    const std::string& text = item.styledTitle ? item.styledTitle->plainText : item.title;
    gtk_box_pack_start(GTK_BOX(box), gtk_label_new(text.c_str()), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(widget), box);
    gtk_widget_set_sensitive(widget, item.enabled);
    if (item.submenu) {
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), menuWidget(shown, *item.submenu));
    } else {
        g_signal_connect_data(
            widget, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
                auto* activation = static_cast<ItemActivation*>(data);
                if (activation->shown->reports.chosen) {
                    activation->shown->reports.chosen(*activation->item);
                }
            }),
            new ItemActivation{shown, &item},
            +[](gpointer data, GClosure*) { delete static_cast<ItemActivation*>(data); },
            GConnectFlags(0));
    }
    return widget;
}

}  // namespace

void GtkMenuPresenter::popUp(MenuPointer menu, std::optional<Point> at) {
    if (!menu) return;
    auto shown = std::make_shared<ShownMenu>(ShownMenu{menu, reports_});
    GtkWidget* widget = menuWidget(shown, *menu);
    gtk_widget_show_all(widget);
    // GTK deactivates a menu before it activates the chosen item, so closing is reported,
    // and the widget destroyed, from the loop's next turn.
    struct Closing {
        std::shared_ptr<ShownMenu> shown;
        GtkWidget* widget;
    };
    g_signal_connect_data(
        widget, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer data) {
            g_idle_add_full(
                G_PRIORITY_DEFAULT_IDLE,
                +[](gpointer pending) -> gboolean {
                    auto* closing = static_cast<Closing*>(pending);
                    if (closing->shown->reports.closed) {
                        closing->shown->reports.closed(closing->shown->model);
                    }
                    gtk_widget_destroy(closing->widget);
                    return G_SOURCE_REMOVE;
                },
                new Closing(*static_cast<Closing*>(data)),
                +[](gpointer pending) { delete static_cast<Closing*>(pending); });
        }),
        new Closing{shown, widget},
        +[](gpointer data, GClosure*) { delete static_cast<Closing*>(data); }, GConnectFlags(0));
    GdkWindow* root = gdk_get_default_root_window();
    if (at && root) {
        const GdkRectangle point{int(at->x), int(at->y), 1, 1};
        gtk_menu_popup_at_rect(GTK_MENU(widget), root, &point, GDK_GRAVITY_NORTH_WEST,
                               GDK_GRAVITY_NORTH_WEST, nullptr);
    } else {
        gtk_menu_popup_at_pointer(GTK_MENU(widget), nullptr);
    }
}

}  // namespace quorvik::platform::desktop
