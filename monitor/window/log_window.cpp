#include "monitor/window/log_window.h"

#include <utility>

#include <gtk/gtk.h>

#include "monitor/log/name_filter.h"
#include "platform/glib_handles.h"

namespace quorvik::vorlane {

namespace {

using platform::GObjectPointer;
using platform::SourceId;
using platform::TextPointer;

constexpr const char* kLogTag = "log";
constexpr const char* kLogFont = "Monospace 13";
constexpr int kDefaultWidth = 780;
constexpr int kDefaultHeight = 560;
constexpr int kSpacing = 6;

}  // namespace

struct LogWindow::Widgets {
    Widgets(LogWindow& owner, const std::string& title, const std::string& note)
        : window(GTK_WIDGET(g_object_ref(gtk_window_new(GTK_WINDOW_TOPLEVEL)))),
          filter(gtk_search_entry_new()),
          view(gtk_text_view_new()),
          buffer(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view))) {
        gtk_window_set_title(GTK_WINDOW(window.get()), title.c_str());
        gtk_window_set_default_size(GTK_WINDOW(window.get()), kDefaultWidth, kDefaultHeight);

        gtk_entry_set_placeholder_text(GTK_ENTRY(filter), "Filter by name");
        GtkWidget* noteLabel = gtk_label_new(note.c_str());
        gtk_label_set_xalign(GTK_LABEL(noteLabel), 0);
        gtk_label_set_line_wrap(GTK_LABEL(noteLabel), TRUE);

        gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
        gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), FALSE);
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
        gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), kSpacing);
        gtk_text_buffer_create_tag(buffer, kLogTag, "font", kLogFont, nullptr);
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(buffer, &end);
        // Right gravity: the mark stays at the end as text goes in before it.
        endMark = gtk_text_buffer_create_mark(buffer, nullptr, &end, FALSE);

        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_widget_set_vexpand(scrolled, TRUE);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
        gtk_container_add(GTK_CONTAINER(scrolled), view);

        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
        gtk_container_set_border_width(GTK_CONTAINER(box), kSpacing);
        gtk_box_pack_start(GTK_BOX(box), filter, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), noteLabel, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(window.get()), box);

        destroyHandler =
            g_signal_connect(window.get(), "destroy", G_CALLBACK(&Widgets::onDestroy), &owner);
        changedHandler =
            g_signal_connect(filter, "changed", G_CALLBACK(&Widgets::onFilterChanged), &owner);
    }

    ~Widgets() {
        // A destroyed window took its handlers and its children with it; one still open is
        // destroyed here without calling back.
        if (windowDestroyed) return;
        g_signal_handler_disconnect(filter, changedHandler);
        g_signal_handler_disconnect(window.get(), destroyHandler);
        gtk_widget_destroy(window.get());
    }

    Widgets(const Widgets&) = delete;
    Widgets& operator=(const Widgets&) = delete;

    // Scrolls to the end now, and again once the view has measured every line: a text view
    // scrolls by the heights it has measured so far, so after many entries at once it
    // would stop short of the end. The second scroll waits behind the view's measuring,
    // which runs at a higher priority.
    void scrollToEnd() {
        gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(view), endMark, 0, FALSE, 0, 0);
        if (!scrollWhenMeasured) {
            scrollWhenMeasured.reset(
                g_idle_add_full(G_PRIORITY_LOW, &Widgets::onMeasured, this, nullptr));
        }
    }

    static gboolean onMeasured(gpointer data) {
        auto& self = *static_cast<Widgets*>(data);
        self.scrollWhenMeasured.release();
        gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(self.view), self.endMark, 0, FALSE, 0, 0);
        return G_SOURCE_REMOVE;
    }

    static void onDestroy(GtkWidget*, gpointer owner) {
        auto& self = *static_cast<LogWindow*>(owner);
        self.widgets_->windowDestroyed = true;
        self.widgets_->scrollWhenMeasured.reset();
        if (self.onClosed_) self.onClosed_();
    }

    static void onFilterChanged(GtkEditable*, gpointer owner) {
        static_cast<LogWindow*>(owner)->filterChanged();
    }

    // Our own reference: the window object stays valid after the user closed (destroyed)
    // it. The widgets inside belong to it and go with it.
    GObjectPointer<GtkWidget> window;
    GtkWidget* filter;
    GtkWidget* view;
    GtkTextBuffer* buffer;
    GtkTextMark* endMark = nullptr;
    gulong destroyHandler = 0;
    gulong changedHandler = 0;
    bool windowDestroyed = false;
    SourceId scrollWhenMeasured;
};

Result<void> LogWindow::openDisplay() {
    if (!gtk_init_check(nullptr, nullptr)) {
        return fail("cannot open a display (--print writes the signals to standard output)");
    }
    return {};
}

LogWindow::LogWindow(const std::string& title, const std::string& note,
                     std::function<void()> onClosed)
    : onClosed_(std::move(onClosed)), widgets_(std::make_unique<Widgets>(*this, title, note)) {}

LogWindow::~LogWindow() = default;

void LogWindow::show() {
    gtk_widget_show_all(widgets_->window.get());
}

void LogWindow::append(const LogEntry& entry) {
    KeptEntry& kept = entries_.emplace_back(KeptEntry{entry.name, entry.text()});
    // Signals that arrive in the same turn of the loop as the closing of the window are
    // kept, not shown.
    if (widgets_->windowDestroyed) return;
    if (nameMatchesFilter(kept.name, filter_)) insertAtEnd(kept.text);
}

void LogWindow::setFilter(std::string_view filter) {
    if (widgets_->windowDestroyed) return;
    // The box reports the change, which applies the filter.
    gtk_entry_set_text(GTK_ENTRY(widgets_->filter), std::string(filter).c_str());
}

std::string LogWindow::visibleText() const {
    if (widgets_->windowDestroyed) return {};
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(widgets_->buffer, &start, &end);
    const TextPointer text{gtk_text_buffer_get_text(widgets_->buffer, &start, &end, FALSE)};
    return text.get();
}

void LogWindow::filterChanged() {
    filter_ = gtk_entry_get_text(GTK_ENTRY(widgets_->filter));
    std::string shown;
    for (const KeptEntry& entry : entries_)
        if (nameMatchesFilter(entry.name, filter_)) shown += entry.text;
    gtk_text_buffer_set_text(widgets_->buffer, "", 0);
    insertAtEnd(shown);
}

void LogWindow::insertAtEnd(const std::string& text) {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(widgets_->buffer, &end);
    gtk_text_buffer_insert_with_tags_by_name(widgets_->buffer, &end, text.data(),
                                             static_cast<gint>(text.size()), kLogTag, nullptr);
    widgets_->scrollToEnd();
}

}  // namespace quorvik::vorlane
