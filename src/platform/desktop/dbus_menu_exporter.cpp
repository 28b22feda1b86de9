#include "platform/desktop/dbus_menu_exporter.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gio/gio.h>

#include "platform/desktop/exported_dbus_object.h"
#include "platform/desktop/status_item_images.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kIntrospection = R"xml(
<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// Menus nested deeper than this are cut off; it also ends a menu that contains itself.
constexpr size_t kDeepestSubmenu = 32;

using Properties = std::map<std::string, VariantRef>;
using Names = std::vector<std::string>;

// An underscore alone marks the access key in dbusmenu labels; doubled it is shown.
std::string labelOf(const MenuItem& item) {
    const std::string& text = item.styledTitle ? item.styledTitle->plainText : item.title;
    std::string label;
    label.reserve(text.size());
    for (char c : text) {
        label += c;
        if (c == '_') label += '_';
    }
    return label;
}

// Only what differs from the dbusmenu defaults, as the hosts expect. Only items that are on
// or mixed carry a check mark ("checkmark" with 1 or -1): an item that is off shows no
// mark, so menus without check marks keep no room for them. GNOME shows -1 as checked,
// Plasma as unchecked.
Properties propertiesOf(const MenuEntry& entry) {
    Properties properties;
    const MenuItem* item = std::get_if<MenuItem>(&entry);
    if (!item) {
        properties["type"] = VariantRef::adopt(g_variant_new_string("separator"));
        return properties;
    }
    if (std::string label = labelOf(*item); !label.empty()) {
        // A title from a script may be invalid UTF-8, which a D-Bus string cannot carry.
        gchar* valid = g_utf8_make_valid(label.data(), gssize(label.size()));
        properties["label"] = VariantRef::adopt(g_variant_new_take_string(valid));
    }
    if (!item->enabled) properties["enabled"] = VariantRef::adopt(g_variant_new_boolean(FALSE));
    if (item->state != MenuItemState::Off) {
        properties["toggle-type"] = VariantRef::adopt(g_variant_new_string("checkmark"));
        properties["toggle-state"] =
            VariantRef::adopt(g_variant_new_int32(item->state == MenuItemState::On ? 1 : -1));
    }
    if (item->image) {
        std::vector<uint8_t> png = pngAtDisplaySize(*item->image);
        if (!png.empty()) {
            properties["icon-data"] = VariantRef::adopt(
                g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, png.data(), png.size(), 1));
        }
    }
    if (item->submenu)
        properties["children-display"] = VariantRef::adopt(g_variant_new_string("submenu"));
    return properties;
}

// The value of a property an item does not carry.
VariantRef defaultProperty(const std::string& name) {
    if (name == "type") return VariantRef::adopt(g_variant_new_string("standard"));
    if (name == "label" || name == "icon-name" || name == "toggle-type" ||
        name == "children-display" || name == "accessible-desc")
        return VariantRef::adopt(g_variant_new_string(""));
    if (name == "enabled" || name == "visible")
        return VariantRef::adopt(g_variant_new_boolean(TRUE));
    if (name == "toggle-state") return VariantRef::adopt(g_variant_new_int32(-1));
    if (name == "disposition") return VariantRef::adopt(g_variant_new_string("normal"));
    if (name == "icon-data")
        return VariantRef::adopt(g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1));
    if (name == "shortcut")
        return VariantRef::adopt(g_variant_new_array(G_VARIANT_TYPE("as"), nullptr, 0));
    return {};
}

Names namesOf(GVariant* strings) {
    Names names;
    GVariantIter iter;
    g_variant_iter_init(&iter, strings);
    const gchar* name;
    while (g_variant_iter_next(&iter, "&s", &name))
        names.emplace_back(name);
    return names;
}

std::vector<int32_t> idsOf(GVariant* ids) {
    gsize count = 0;
    const auto* values =
        static_cast<const int32_t*>(g_variant_get_fixed_array(ids, &count, sizeof(int32_t)));
    return std::vector<int32_t>(values, values + count);
}

GVariant* idArray(const std::vector<int32_t>& ids) {
    return g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, ids.data(), ids.size(), sizeof(int32_t));
}

// One entry of the menu tree as the hosts see it, and where it lives in the program's menu.
struct Node {
    MenuPointer owner;  // the menu that holds the entry; none for the root
    size_t index = 0;   // the entry's position in it
    Properties properties;
    std::vector<int32_t> children;

    // What the hosts see of it.
    bool looksLike(const Node& other) const {
        return properties == other.properties && children == other.children;
    }
};

}  // namespace

struct DbusMenuExporter::State {
    enum class ClosePhase {
        Idle,
        Open,            // the root was opened
        ClosedByHost,    // the host closed the root and its close was reported
        ClosedByChoice,  // an item was chosen and the close was reported before the host's
    };

    Callbacks callbacks;
    ExportedDbusObject exported;
    MenuPointer menu;
    std::vector<Node> nodes;  // indexed by id
    uint32_t revision = 1;
    ClosePhase closePhase = ClosePhase::Idle;
    // Expires when the exporter is destroyed, which a callback may do.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);

    // The tree, numbered depth first.
    void rebuild() {
        nodes.clear();
        nodes.push_back(Node{});
        if (!menu) return;
        std::vector<const Menu*> path;
        addChildren(0, menu, path);
        if (!nodes[0].children.empty())
            nodes[0].properties["children-display"] =
                VariantRef::adopt(g_variant_new_string("submenu"));
    }

    void addChildren(int32_t parent, const MenuPointer& owner, std::vector<const Menu*>& path) {
        path.push_back(owner.get());
        for (size_t index = 0; index < owner->entries.size(); ++index) {
            const auto id = int32_t(nodes.size());
            nodes.push_back(Node{owner, index, propertiesOf(owner->entries[index]), {}});
            nodes[size_t(parent)].children.push_back(id);
            const auto* item = std::get_if<MenuItem>(&owner->entries[index]);
            if (!item || !item->submenu || path.size() >= kDeepestSubmenu) continue;
            if (std::find(path.begin(), path.end(), item->submenu.get()) != path.end()) continue;
            addChildren(id, item->submenu, path);
        }
        path.pop_back();
    }

    const Node* node(int32_t id) const {
        if (id < 0 || size_t(id) >= nodes.size()) return nullptr;
        return &nodes[size_t(id)];
    }

    void publishRevision() {
        ++revision;
        exported.emit("LayoutUpdated", g_variant_new("(ui)", revision, 0));
    }

    void refresh() {
        std::vector<Node> before = std::move(nodes);
        rebuild();
        const bool same = std::equal(before.begin(), before.end(), nodes.begin(), nodes.end(),
                                     [](const Node& a, const Node& b) { return a.looksLike(b); });
        if (!same) publishRevision();
    }

    GVariant* propertiesVariant(const Node& node, const Names& names) const {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
        for (const auto& [name, value] : node.properties) {
            if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end())
                continue;
            g_variant_builder_add(&builder, "{sv}", name.c_str(), value.get());
        }
        return g_variant_builder_end(&builder);
    }

    // (ia{sv}av): the node and, to the depth asked for (negative: all), its children.
    GVariant* layoutOf(int32_t id, int depth, const Names& names) const {
        const Node& current = nodes[size_t(id)];
        GVariantBuilder children;
        g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
        if (depth != 0) {
            for (int32_t child : current.children)
                g_variant_builder_add(&children, "v",
                                      layoutOf(child, depth > 0 ? depth - 1 : -1, names));
        }
        return g_variant_new("(i@a{sv}av)", id, propertiesVariant(current, names), &children);
    }

    void reportClosed() {
        if (!menu || !callbacks.menuClosed) return;
        const MenuPointer closed = menu;
        callbacks.menuClosed(closed);
    }

    // Hosts differ in the order of their events: GNOME sends "clicked" and then "closed"
    // for the root, Plasma "closed" and then "clicked", and some send no "opened" at all.
    // The close is reported once per opening either way: by the host's "closed", or right
    // after the choice when that comes first (the "closed" that follows is then dropped).
    void handleEvent(int32_t id, const std::string& eventId) {
        if (eventId == "opened" && id == 0) {
            closePhase = ClosePhase::Open;
        } else if (eventId == "closed" && id == 0) {
            if (closePhase == ClosePhase::ClosedByChoice) {
                closePhase = ClosePhase::Idle;
                return;
            }
            closePhase = ClosePhase::ClosedByHost;
            reportClosed();
        } else if (eventId == "clicked") {
            choose(id);
        }
    }

    void choose(int32_t id) {
        const Node* chosen = node(id);
        if (!chosen || !chosen->owner || chosen->index >= chosen->owner->entries.size()) return;
        // Held here: the callback may replace the menus.
        const MenuPointer owner = chosen->owner;
        auto* item = std::get_if<MenuItem>(&owner->entries[chosen->index]);
        if (!item || !item->enabled || item->submenu) return;

        const std::weak_ptr<int> alive = lifetime;
        if (callbacks.itemChosen) callbacks.itemChosen(*item);
        if (alive.expired()) return;
        // The choice may have changed the item in place (a check mark).
        refresh();
        if (closePhase == ClosePhase::ClosedByHost) {
            closePhase = ClosePhase::Idle;
        } else {
            closePhase = ClosePhase::ClosedByChoice;
            reportClosed();
        }
    }

    void invalidArgs(GDBusMethodInvocation* invocation, const std::string& message) const {
        g_dbus_method_invocation_return_dbus_error(invocation, kInvalidArgs, message.c_str());
    }

    std::string noSuchItem(int32_t id) const {
        return "no menu item with id " + std::to_string(id);
    }

    void call(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (method == "GetLayout") {
            gint32 parent, depth;
            GVariant* names;
            g_variant_get(parameters, "(ii@as)", &parent, &depth, &names);
            const VariantRef namesRef = VariantRef::take(names);
            if (!node(parent)) return invalidArgs(invocation, noSuchItem(parent));
            g_dbus_method_invocation_return_value(
                invocation,
                g_variant_new("(u@(ia{sv}av))", revision, layoutOf(parent, depth, namesOf(names))));
        } else if (method == "GetGroupProperties") {
            GVariant *ids, *names;
            g_variant_get(parameters, "(@ai@as)", &ids, &names);
            const VariantRef idsRef = VariantRef::take(ids), namesRef = VariantRef::take(names);
            const Names wanted = namesOf(names);
            std::vector<int32_t> asked = idsOf(ids);
            if (asked.empty()) {
                for (size_t id = 0; id < nodes.size(); ++id)
                    asked.push_back(int32_t(id));
            }
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ia{sv})"));
            for (int32_t id : asked) {
                if (const Node* found = node(id))
                    g_variant_builder_add(&builder, "(i@a{sv})", id,
                                          propertiesVariant(*found, wanted));
            }
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(a(ia{sv}))", &builder));
        } else if (method == "GetProperty") {
            gint32 id;
            const gchar* name;
            g_variant_get(parameters, "(i&s)", &id, &name);
            const Node* found = node(id);
            if (!found) return invalidArgs(invocation, noSuchItem(id));
            const auto property = found->properties.find(name);
            VariantRef value =
                property != found->properties.end() ? property->second : defaultProperty(name);
            if (!value) return invalidArgs(invocation, std::string("no property ") + name);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value.get()));
        } else if (method == "Event") {
            gint32 id;
            const gchar* eventId;
            g_variant_get(parameters, "(i&svu)", &id, &eventId, nullptr, nullptr);
            if (!node(id)) return invalidArgs(invocation, noSuchItem(id));
            const std::string event = eventId;
            // Answered first: the event may end the program or this exporter.
            g_dbus_method_invocation_return_value(invocation, nullptr);
            handleEvent(id, event);
        } else if (method == "EventGroup") {
            std::vector<std::pair<int32_t, std::string>> events;
            std::vector<int32_t> unknown;
            GVariantIter* iter;
            g_variant_get(parameters, "(a(isvu))", &iter);
            gint32 id;
            const gchar* eventId;
            while (g_variant_iter_next(iter, "(i&svu)", &id, &eventId, nullptr, nullptr)) {
                if (node(id)) {
                    events.emplace_back(id, eventId);
                } else {
                    unknown.push_back(id);
                }
            }
            g_variant_iter_free(iter);
            if (events.empty() && !unknown.empty())
                return invalidArgs(invocation, "none of the menu items exists");
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(@ai)", idArray(unknown)));
            const std::weak_ptr<int> alive = lifetime;
            for (const auto& [eventTarget, event] : events) {
                handleEvent(eventTarget, event);
                if (alive.expired()) return;
            }
        } else if (method == "AboutToShow") {
            gint32 id;
            g_variant_get(parameters, "(i)", &id);
            if (!node(id)) return invalidArgs(invocation, noSuchItem(id));
            // The menu is always complete: nothing to fetch before it shows.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
        } else if (method == "AboutToShowGroup") {
            GVariant* ids;
            g_variant_get(parameters, "(@ai)", &ids);
            const VariantRef idsRef = VariantRef::take(ids);
            std::vector<int32_t> unknown;
            for (int32_t id : idsOf(ids))
                if (!node(id)) unknown.push_back(id);
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(@ai@ai)", idArray({}), idArray(unknown)));
        } else {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.UnknownMethod", method.c_str());
        }
    }

    static GVariant* property(const std::string& name) {
        if (name == "Version") return g_variant_new_uint32(3);
        if (name == "TextDirection") return g_variant_new_string("ltr");
        if (name == "Status") return g_variant_new_string("normal");
        if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
        return nullptr;
    }
};

Result<std::unique_ptr<DbusMenuExporter>> DbusMenuExporter::create(GDBusConnection* connection,
                                                                   Callbacks callbacks) {
    if (!connection) return fail("no D-Bus connection for the menu");
    auto state = std::make_unique<State>();
    state->callbacks = std::move(callbacks);
    State* const served = state.get();
    Result<ExportedDbusObject> exported =
        ExportedDbusObject::create(connection, kObjectPath, kIntrospection,
                                   {.call =
                                        [served](const std::string& method, GVariant* parameters,
                                                 GDBusMethodInvocation* invocation) {
                                            served->call(method, parameters, invocation);
                                        },
                                    .property = &State::property});
    if (!exported) return fail("the menu " + exported.error().message);
    state->exported = std::move(exported).value();
    state->rebuild();
    return std::unique_ptr<DbusMenuExporter>(new DbusMenuExporter(std::move(state)));
}

DbusMenuExporter::DbusMenuExporter(std::unique_ptr<State> state) : state_(std::move(state)) {}

DbusMenuExporter::~DbusMenuExporter() = default;

void DbusMenuExporter::setMenu(MenuPointer menu) {
    state_->menu = std::move(menu);
    state_->rebuild();
    state_->publishRevision();
}

const MenuPointer& DbusMenuExporter::menu() const {
    return state_->menu;
}

void DbusMenuExporter::refresh() {
    state_->refresh();
}

uint32_t DbusMenuExporter::revision() const {
    return state_->revision;
}

}  // namespace quorvik::platform::desktop
