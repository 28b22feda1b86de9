// The window on the private X server that run_with_xvfb.sh starts: the log's text under a
// changing filter, its font, its scrolling, and closing.
#include "monitor/window/log_window.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/main_loop.h"

namespace quorvik::vorlane {
namespace {

const LogEntry kPing{"org.example.Test.Ping", "/org/example/Thing", "{ who = x; }"};
const LogEntry kPong{"org.example.Test.Pong", "/org/example/Thing", "(null)"};
const LogEntry kAcquired{"org.freedesktop.DBus.NameAcquired", "/org/freedesktop/DBus",
                         "{ arg0 = :1.4; }"};

// The window's text view, found among the toplevel windows.
GtkTextView* findTextView(GtkWidget* widget) {
    if (GTK_IS_TEXT_VIEW(widget)) return GTK_TEXT_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkTextView* found = nullptr;
    for (GList* child = children; child && !found; child = child->next)
        found = findTextView(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

GtkTextView* logView() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkTextView* found = nullptr;
    for (GList* window = toplevels; window && !found; window = window->next)
        found = findTextView(GTK_WIDGET(window->data));
    g_list_free(toplevels);
    return found;
}

class LogWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LogWindow::openDisplay()); }

    platform::MainLoop loop;
    bool closed = false;
    LogWindow window{"Vorlane: test", "Monitoring the session bus.", [this] { closed = true; }};
};

TEST_F(LogWindowTest, FilterShowsTheMatchingEntriesInTheOrderTheyCame) {
    window.append(kPing);
    window.append(kAcquired);
    EXPECT_EQ(window.visibleText(), kPing.text() + kAcquired.text());

    window.setFilter("TEST.p");
    EXPECT_EQ(window.visibleText(), kPing.text());
    window.append(kPong);
    window.append(kAcquired);
    EXPECT_EQ(window.visibleText(), kPing.text() + kPong.text()) << "new entries filtered too";

    window.setFilter("nothing like it");
    EXPECT_EQ(window.visibleText(), "");
    window.setFilter("");
    EXPECT_EQ(window.visibleText(),
              kPing.text() + kAcquired.text() + kPong.text() + kAcquired.text());
}

TEST_F(LogWindowTest, LogIsMonospaceAt13Points) {
    window.append(kPing);
    window.setFilter("ping");  // text put back by the filter is styled the same
    GtkTextView* view = logView();
    ASSERT_NE(view, nullptr);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(view), &start);
    GSList* tags = gtk_text_iter_get_tags(&start);
    ASSERT_NE(tags, nullptr) << "the log's text has no style";
    PangoFontDescription* font = nullptr;
    g_object_get(tags->data, "font-desc", &font, nullptr);
    g_slist_free(tags);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(pango_font_description_get_family(font), "Monospace");
    EXPECT_EQ(pango_font_description_get_size(font), 13 * PANGO_SCALE);
    EXPECT_FALSE(pango_font_description_get_size_is_absolute(font)) << "points, not pixels";
    pango_font_description_free(font);
    EXPECT_FALSE(gtk_text_view_get_editable(view));
}

TEST_F(LogWindowTest, ScrollsToTheEndAsEntriesCome) {
    window.show();
    GtkTextView* view = logView();
    ASSERT_NE(view, nullptr);
    GtkAdjustment* scroll = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
    const auto atEnd = [scroll] {
        const double upper = gtk_adjustment_get_upper(scroll);
        const double page = gtk_adjustment_get_page_size(scroll);
        return upper > page && gtk_adjustment_get_value(scroll) + page >= upper - 1;
    };
    for (int i = 0; i < 100; ++i)
        window.append(kPing);
    EXPECT_TRUE(loop.iterateUntil(atEnd, std::chrono::seconds(5)))
        << "value " << gtk_adjustment_get_value(scroll) << ", page "
        << gtk_adjustment_get_page_size(scroll) << ", upper " << gtk_adjustment_get_upper(scroll);
}

TEST_F(LogWindowTest, ClosingTheWindowTellsItsOwner) {
    window.show();
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* each = toplevels; each; each = each->next)
        if (gtk_widget_get_visible(GTK_WIDGET(each->data)))
            gtk_window_close(GTK_WINDOW(each->data));
    g_list_free(toplevels);
    EXPECT_TRUE(loop.iterateUntil([this] { return closed; }, std::chrono::seconds(5)));
}

}  // namespace
}  // namespace quorvik::vorlane
