#include "platform/desktop/dbus_menu_exporter.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include "bus_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
// An empty list of property names asks for all of them.
const char* const kAllProperties[] = {nullptr};

MenuItem item(std::string title, int64_t tag = 0) {
    MenuItem made;
    made.title = std::move(title);
    made.tag = tag;
    return made;
}

// The ids the exporter gives, depth first:
//   1 Open_File   2 ---   3 Checked (on)   4 Mixed (mixed)   5 Disabled
//   6 More > { 7 Inner, 8 Deeper > { 9 Deepest } }   10 styled "Styled"   11 Pictured (image)
MenuPointer sampleMenu() {
    auto deeper = std::make_shared<Menu>();
    deeper->entries.push_back(item("Deepest", 9));
    auto more = std::make_shared<Menu>();
    more->entries.push_back(item("Inner", 7));
    MenuItem deeperItem = item("Deeper", 8);
    deeperItem.submenu = deeper;
    more->entries.push_back(deeperItem);

    auto menu = std::make_shared<Menu>();
    menu->entries.push_back(item("Open_File", 1));
    menu->entries.push_back(MenuSeparator{});
    MenuItem checked = item("Checked", 3);
    checked.state = MenuItemState::On;
    menu->entries.push_back(checked);
    MenuItem mixed = item("Mixed", 4);
    mixed.state = MenuItemState::Mixed;
    menu->entries.push_back(mixed);
    MenuItem disabled = item("Disabled", 5);
    disabled.enabled = false;
    menu->entries.push_back(disabled);
    MenuItem moreItem = item("More", 6);
    moreItem.submenu = more;
    menu->entries.push_back(moreItem);
    MenuItem styled = item("raw", 10);
    styled.styledTitle = StyledText{"<b>Styled</b>", std::nullopt, "Styled"};
    menu->entries.push_back(styled);
    MenuItem pictured = item("Pictured", 11);
    pictured.image = std::make_shared<Image>(4, 2, std::vector<uint8_t>(4 * 2 * 4, 200), "pic");
    pictured.image->setSize(8, 4);
    menu->entries.push_back(pictured);
    return menu;
}

std::string pngSize(GVariant* bytes) {
    gsize length = 0;
    const void* data = g_variant_get_fixed_array(bytes, &length, 1);
    GObjectPointer<GdkPixbufLoader> loader{gdk_pixbuf_loader_new_with_type("png", nullptr)};
    if (!gdk_pixbuf_loader_write(loader.get(), static_cast<const guchar*>(data), length, nullptr) ||
        !gdk_pixbuf_loader_close(loader.get(), nullptr))
        return "<not png>";
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    return "<png " + std::to_string(gdk_pixbuf_get_width(pixbuf)) + "x" +
           std::to_string(gdk_pixbuf_get_height(pixbuf)) + ">";
}

// A layout (ia{sv}av) as lines "ID key=value...", two blanks of indent per level.
void layoutLines(GVariant* layout, int depth, std::vector<std::string>& lines) {
    gint32 id;
    GVariant *properties, *children;
    g_variant_get(layout, "(i@a{sv}@av)", &id, &properties, &children);
    std::string line = std::string(size_t(depth) * 2, ' ') + std::to_string(id);
    GVariantIter iter;
    g_variant_iter_init(&iter, properties);
    const gchar* key;
    GVariant* value;
    while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
        std::string text;
        if (g_str_equal(key, "icon-data")) {
            text = pngSize(value);
        } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
            text = g_variant_get_string(value, nullptr);
        } else {
            gchar* printed = g_variant_print(value, FALSE);
            text = printed;
            g_free(printed);
        }
        line += std::string(" ") + key + "=" + text;
        g_variant_unref(value);
    }
    lines.push_back(line);
    g_variant_iter_init(&iter, children);
    GVariant* child;
    while (g_variant_iter_next(&iter, "v", &child)) {
        layoutLines(child, depth + 1, lines);
        g_variant_unref(child);
    }
    g_variant_unref(properties);
    g_variant_unref(children);
}

class DbusMenuExporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        exporterBus_ = connectToSessionBus();
        hostBus_ = connectToSessionBus();
        ASSERT_TRUE(exporterBus_ && hostBus_);
        address_ = g_dbus_connection_get_unique_name(exporterBus_.get());
        makeExporter();
    }

    void makeExporter() {
        exporter_.reset();
        auto made = DbusMenuExporter::create(
            exporterBus_.get(),
            {.itemChosen =
                 [this](MenuItem& chosen) {
                     chosenItems_.push_back(&chosen);
                     log_.push_back("chosen " + chosen.title);
                     if (onChosen_) onChosen_(chosen);
                 },
             .menuClosed =
                 [this](const MenuPointer& menu) {
                     log_.push_back(menu == exporter_->menu() ? "closed" : "closed other");
                 }});
        ASSERT_TRUE(made) << made.error().message;
        exporter_ = std::move(made).value();
    }

    CallOutcome call(const std::string& method, GVariant* parameters = nullptr) {
        return callAndWait(loop_, hostBus_.get(), address_, "/MenuBar", kMenuInterface, method,
                           parameters);
    }

    // The layout from GetLayout as lines, and its revision.
    std::vector<std::string> layout(int parent, int depth, std::vector<const char*> names = {},
                                    uint32_t* revision = nullptr) {
        names.push_back(nullptr);
        CallOutcome outcome =
            call("GetLayout", g_variant_new("(ii^as)", parent, depth, names.data()));
        EXPECT_TRUE(outcome.ok()) << outcome.errorText;
        std::vector<std::string> lines;
        if (!outcome.ok()) return lines;
        guint32 answered;
        GVariant* tree;
        g_variant_get(outcome.reply.get(), "(u@(ia{sv}av))", &answered, &tree);
        if (revision) *revision = answered;
        layoutLines(tree, 0, lines);
        g_variant_unref(tree);
        return lines;
    }

    void sendEvent(int32_t id, const char* event, GVariant* data = g_variant_new_int32(0)) {
        CallOutcome outcome = call("Event", g_variant_new("(isvu)", id, event, data, 0u));
        EXPECT_TRUE(outcome.ok()) << id << " " << event << ": " << outcome.errorText;
    }

    MainLoop loop_;
    GObjectPointer<GDBusConnection> exporterBus_, hostBus_;
    std::string address_;
    std::unique_ptr<DbusMenuExporter> exporter_;
    std::vector<std::string> log_;
    std::vector<MenuItem*> chosenItems_;
    std::function<void(MenuItem&)> onChosen_;
};

TEST_F(DbusMenuExporterTest, TheWholeTreeShowsLabelsStatesSeparatorsSubmenusAndPictures) {
    exporter_->setMenu(sampleMenu());
    EXPECT_EQ(layout(0, -1), (std::vector<std::string>{
                                 "0 children-display=submenu",
                                 "  1 label=Open__File",
                                 "  2 type=separator",
                                 "  3 label=Checked toggle-state=1 toggle-type=checkmark",
                                 "  4 label=Mixed toggle-state=-1 toggle-type=checkmark",
                                 "  5 enabled=false label=Disabled",
                                 "  6 children-display=submenu label=More",
                                 "    7 label=Inner",
                                 "    8 children-display=submenu label=Deeper",
                                 "      9 label=Deepest",
                                 "  10 label=Styled",
                                 "  11 icon-data=<png 8x4> label=Pictured",
                             }));
}

TEST_F(DbusMenuExporterTest, LayoutsHonourDepthParentAndPropertyNames) {
    exporter_->setMenu(sampleMenu());
    struct Case {
        const char* name;
        int parent;
        int depth;
        std::vector<const char*> names;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"depth 0 is the node alone", 6, 0, {}, {"6 children-display=submenu label=More"}},
        {"depth 1 from a submenu (Plasma reads each level lazily)",
         6,
         1,
         {"label"},
         {"6 label=More", "  7 label=Inner", "  8 label=Deeper"}},
        {"depth 1 from the root",
         0,
         1,
         {"type", "children-display"},
         {"0 children-display=submenu", "  1", "  2 type=separator", "  3", "  4", "  5",
          "  6 children-display=submenu", "  10", "  11"}},
        {"a leaf", 9, -1, {}, {"9 label=Deepest"}},
        {"any negative depth is all", 8, -7, {"label"}, {"8 label=Deeper", "  9 label=Deepest"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout(c.parent, c.depth, c.names), c.lines) << c.name;

    CallOutcome unknown = call("GetLayout", g_variant_new("(ii^as)", 99, -1, kAllProperties));
    EXPECT_EQ(unknown.errorName, "org.freedesktop.DBus.Error.InvalidArgs");
}

TEST_F(DbusMenuExporterTest, PropertiesOfItemsAndOfTheMenu) {
    exporter_->setMenu(sampleMenu());
    struct Case {
        int id;
        const char* name;
        const char* value;  // printed; empty: an error
    };
    const Case cases[] = {
        {5, "enabled", "false"},   {1, "enabled", "true"},     {3, "toggle-state", "1"},
        {1, "type", "'standard'"}, {2, "type", "'separator'"}, {1, "label", "'Open__File'"},
        {1, "nonsense", ""},       {99, "label", ""},
    };
    for (const Case& c : cases) {
        CallOutcome outcome = call("GetProperty", g_variant_new("(is)", c.id, c.name));
        if (*c.value == '\0') {
            EXPECT_EQ(outcome.errorName, "org.freedesktop.DBus.Error.InvalidArgs")
                << c.id << " " << c.name;
            continue;
        }
        ASSERT_TRUE(outcome.ok()) << c.id << " " << c.name << ": " << outcome.errorText;
        VariantRef value;
        GVariant* inner;
        g_variant_get(outcome.reply.get(), "(v)", &inner);
        value = VariantRef::take(inner);
        EXPECT_EQ(printed(value), c.value) << c.id << " " << c.name;
    }

    const int32_t ids[] = {3, 99, 5};
    CallOutcome group =
        call("GetGroupProperties",
             g_variant_new("(@ai^as)",
                           g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, ids, 3, sizeof(int32_t)),
                           std::vector<const char*>{"toggle-state", "enabled", nullptr}.data()));
    ASSERT_TRUE(group.ok()) << group.errorText;
    EXPECT_EQ(printed(group.reply), "([(3, {'toggle-state': <1>}), (5, {'enabled': <false>})],)");

    struct MenuProperty {
        const char* name;
        const char* value;
    };
    for (const MenuProperty& p :
         {MenuProperty{"Version", "uint32 3"}, MenuProperty{"TextDirection", "'ltr'"},
          MenuProperty{"Status", "'normal'"}, MenuProperty{"IconThemePath", "@as []"}}) {
        EXPECT_EQ(printed(propertyOf(loop_, hostBus_.get(), address_, "/MenuBar", kMenuInterface,
                                     p.name)),
                  p.value)
            << p.name;
    }
}

TEST_F(DbusMenuExporterTest, AChoiceReachesTheProgramAndTheMenuClosesOncePerOpening) {
    struct Event {
        int32_t id;
        const char* event;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"GNOME: the click before the root closes",
         {{0, "opened"}, {6, "opened"}, {7, "clicked"}, {6, "closed"}, {0, "closed"}},
         {"chosen Inner", "closed"}},
        {"Plasma: the root closes before the click",
         {{0, "opened"}, {0, "closed"}, {7, "clicked"}},
         {"closed", "chosen Inner"}},
        {"a click without any opened or closed", {{7, "clicked"}}, {"chosen Inner", "closed"}},
        {"two openings without opened events",
         {{0, "closed"}, {7, "clicked"}, {0, "closed"}, {1, "clicked"}},
         {"closed", "chosen Inner", "closed", "chosen Open_File"}},
        {"two clicks, each its own opening",
         {{7, "clicked"}, {1, "clicked"}},
         {"chosen Inner", "closed", "chosen Open_File", "closed"}},
        {"dismissed without a choice", {{0, "opened"}, {0, "closed"}}, {"closed"}},
        {"a disabled item, a submenu and a separator cannot be chosen",
         {{0, "opened"}, {5, "clicked"}, {6, "clicked"}, {2, "clicked"}, {0, "closed"}},
         {"closed"}},
        {"hovering and opening a submenu do nothing",
         {{0, "opened"}, {7, "hovered"}, {6, "opened"}, {6, "closed"}},
         {}},
    };
    for (const Case& c : cases) {
        makeExporter();
        const MenuPointer menu = sampleMenu();
        exporter_->setMenu(menu);
        log_.clear();
        for (const Event& e : c.events)
            sendEvent(e.id, e.event);
        EXPECT_EQ(log_, c.log) << c.name;
    }

    // The program gets the item of its own menu, so it can change it in place.
    makeExporter();
    const MenuPointer menu = sampleMenu();
    exporter_->setMenu(menu);
    chosenItems_.clear();
    // Plasma sends its data as an empty string.
    sendEvent(7, "clicked", g_variant_new_string(""));
    ASSERT_EQ(chosenItems_.size(), 1u);
    const auto& more = std::get<MenuItem>(menu->entries[5]);
    EXPECT_EQ(chosenItems_[0], &std::get<MenuItem>(more.submenu->entries[0]));

    CallOutcome unknown =
        call("Event", g_variant_new("(isvu)", 42, "clicked", g_variant_new_int32(0), 0u));
    EXPECT_EQ(unknown.errorName, "org.freedesktop.DBus.Error.InvalidArgs");
}

TEST_F(DbusMenuExporterTest, EventGroupsAndAboutToShow) {
    exporter_->setMenu(sampleMenu());
    GVariantBuilder events;
    g_variant_builder_init(&events, G_VARIANT_TYPE("a(isvu)"));
    g_variant_builder_add(&events, "(isvu)", 7, "clicked", g_variant_new_int32(0), 0u);
    g_variant_builder_add(&events, "(isvu)", 99, "clicked", g_variant_new_int32(0), 0u);
    CallOutcome group = call("EventGroup", g_variant_new("(a(isvu))", &events));
    ASSERT_TRUE(group.ok()) << group.errorText;
    EXPECT_EQ(printed(group.reply), "([99],)");
    EXPECT_EQ(log_, (std::vector<std::string>{"chosen Inner", "closed"}));

    g_variant_builder_init(&events, G_VARIANT_TYPE("a(isvu)"));
    g_variant_builder_add(&events, "(isvu)", 99, "clicked", g_variant_new_int32(0), 0u);
    EXPECT_EQ(call("EventGroup", g_variant_new("(a(isvu))", &events)).errorName,
              "org.freedesktop.DBus.Error.InvalidArgs");

    EXPECT_EQ(printed(call("AboutToShow", g_variant_new("(i)", 0)).reply), "(false,)");
    EXPECT_EQ(call("AboutToShow", g_variant_new("(i)", 99)).errorName,
              "org.freedesktop.DBus.Error.InvalidArgs");
    const int32_t ids[] = {0, 99};
    CallOutcome many = call(
        "AboutToShowGroup",
        g_variant_new("(@ai)",
                      g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, ids, 2, sizeof(int32_t))));
    EXPECT_EQ(printed(many.reply), "(@ai [], [99])");
}

TEST_F(DbusMenuExporterTest, ChangesRaiseTheRevisionAndAnnounceTheLayout) {
    SignalRecorder signals(loop_, hostBus_.get(), address_, "/MenuBar");
    const auto lastAnnounced = [&]() -> uint32_t {
        syncWithBus(loop_, exporterBus_.get());
        // A round trip to the exporter: its signals sent before have arrived.
        call("AboutToShow", g_variant_new("(i)", 0));
        const SignalRecorder::Signal* signal = signals.last("LayoutUpdated");
        if (!signal) return 0;
        guint32 revision;
        gint32 parent;
        g_variant_get(signal->parameters.get(), "(ui)", &revision, &parent);
        EXPECT_EQ(parent, 0);
        return revision;
    };

    const uint32_t empty = exporter_->revision();
    const MenuPointer menu = sampleMenu();
    exporter_->setMenu(menu);
    const uint32_t withMenu = lastAnnounced();
    EXPECT_GT(withMenu, empty);
    uint32_t answered = 0;
    layout(0, 0, {}, &answered);
    EXPECT_EQ(answered, withMenu);

    // An item that changes nothing when chosen keeps the revision.
    sendEvent(7, "clicked");
    EXPECT_EQ(exporter_->revision(), withMenu);
    exporter_->refresh();
    EXPECT_EQ(exporter_->revision(), withMenu);

    // Launch at login checks its item in place when chosen: the hosts must see the mark.
    onChosen_ = [](MenuItem& chosen) { chosen.state = MenuItemState::On; };
    sendEvent(1, "clicked");
    const uint32_t afterChoice = lastAnnounced();
    EXPECT_GT(afterChoice, withMenu);
    EXPECT_EQ(
        layout(1, 0),
        (std::vector<std::string>{"1 label=Open__File toggle-state=1 toggle-type=checkmark"}));

    // A change the owner makes in place shows after refresh().
    std::get<MenuItem>(menu->entries[0]).title = "Renamed";
    exporter_->refresh();
    EXPECT_GT(lastAnnounced(), afterChoice);
    EXPECT_EQ(layout(1, 0, {"label"}), (std::vector<std::string>{"1 label=Renamed"}));

    exporter_->setMenu(nullptr);
    EXPECT_EQ(layout(0, -1), (std::vector<std::string>{"0"}));
}

TEST_F(DbusMenuExporterTest, TheProgramMayEndTheMenuWhileChoosing) {
    exporter_->setMenu(sampleMenu());
    // Quit removes the status item, and its menu with it, from inside the choice.
    onChosen_ = [this](MenuItem&) { exporter_.reset(); };
    sendEvent(7, "clicked");
    EXPECT_EQ(log_, (std::vector<std::string>{"chosen Inner"}));
    EXPECT_EQ(call("GetLayout", g_variant_new("(ii^as)", 0, -1, kAllProperties)).errorName,
              "org.freedesktop.DBus.Error.UnknownMethod");
}

TEST_F(DbusMenuExporterTest, OddMenusGiveAFiniteValidLayout) {
    // A menu that contains itself, and a title that is not UTF-8.
    auto menu = std::make_shared<Menu>();
    MenuItem loop = item("Loop");
    loop.submenu = menu;
    menu->entries.push_back(loop);
    menu->entries.push_back(item("Bad \xff byte"));
    exporter_->setMenu(menu);
    EXPECT_EQ(layout(0, -1), (std::vector<std::string>{
                                 "0 children-display=submenu",
                                 "  1 children-display=submenu label=Loop",
                                 "  2 label=Bad \xEF\xBF\xBD byte",
                             }));
    EXPECT_FALSE(DbusMenuExporter::create(exporterBus_.get(), {}))
        << "a second menu at the same path";
    exporter_->setMenu(nullptr);
    std::get<MenuItem>(menu->entries[0]).submenu.reset();  // the cycle would leak
}

}  // namespace
}  // namespace quorvik::platform::desktop
