#include "platform/desktop/status_notifier_item.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gio/gio.h>
#include <unistd.h>

#include "platform/desktop/dbus_menu_exporter.h"
#include "platform/desktop/exported_dbus_object.h"
#include "platform/desktop/status_item_images.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kNoTrayHost =
    "the desktop has no tray host (no org.kde.StatusNotifierWatcher); the status item is not "
    "shown";
constexpr std::chrono::milliseconds kDefaultDoubleClickTime{400};

constexpr const char* kIntrospection = R"xml(
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <property name="XAyatanaLabel" type="s" access="read"/>
    <property name="XAyatanaLabelGuide" type="s" access="read"/>
    <method name="ContextMenu">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Activate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="XAyatanaSecondaryActivate">
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="Scroll">
      <arg type="i" name="delta" direction="in"/>
      <arg type="s" name="orientation" direction="in"/>
    </method>
    <method name="ProvideXdgActivationToken">
      <arg type="s" name="token" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewMenu"/>
    <signal name="NewStatus">
      <arg type="s" name="status"/>
    </signal>
    <signal name="XAyatanaNewLabel">
      <arg type="s" name="label"/>
      <arg type="s" name="guide"/>
    </signal>
  </interface>
</node>)xml";

// A D-Bus string must be valid UTF-8; titles come from scripts.
GVariant* stringVariant(const std::string& text) {
    return g_variant_new_take_string(g_utf8_make_valid(text.data(), gssize(text.size())));
}

GVariant* pixmapsVariant(const std::vector<ArgbPixmap>& pixmaps) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    for (const ArgbPixmap& pixmap : pixmaps) {
        g_variant_builder_add(&builder, "(ii@ay)", pixmap.width, pixmap.height,
                              g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixmap.argb.data(),
                                                        pixmap.argb.size(), 1));
    }
    return g_variant_builder_end(&builder);
}

// GTK takes its double-click time from the desktop; on GNOME that is this key.
std::chrono::milliseconds desktopDoubleClickTime() {
    constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return kDefaultDoubleClickTime;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
    if (!schema) return kDefaultDoubleClickTime;
    const bool hasKey = g_settings_schema_has_key(schema, "double-click");
    g_settings_schema_unref(schema);
    if (!hasKey) return kDefaultDoubleClickTime;
    GObjectPointer<GSettings> settings{g_settings_new(kSchema)};
    const int milliseconds = g_settings_get_int(settings.get(), "double-click");
    if (milliseconds <= 0 || milliseconds > 5000) return kDefaultDoubleClickTime;
    return std::chrono::milliseconds(milliseconds);
}

}  // namespace

class SniStatusItem final : public StatusItem {
  public:
    explicit SniStatusItem(SniStatusBar& bar);
    ~SniStatusItem() override;
    SniStatusItem(const SniStatusItem&) = delete;
    SniStatusItem& operator=(const SniStatusItem&) = delete;

    // No tray host has a width for its items or tells which button made a click.
    void setLength(double) override {}
    void setActionMask(uint64_t) override {}

    void setTitle(const std::string& title) override;
    void setStyledTitle(const std::optional<StyledText>& title) override;
    void setImage(ImagePointer image) override;
    void setAlternateImage(ImagePointer image) override;
    void setToolTip(const std::string& toolTip) override;
    void setMenu(MenuPointer menu) override;
    MenuPointer menu() const override { return menu_; }
    void popUpMenu(MenuPointer menu) override;

  private:
    // The call to the watcher, which may answer after the item is gone.
    struct PendingRegistration {
        std::weak_ptr<int> alive;
        SniStatusItem* item;
    };

    std::string label() const;
    GVariant* property(const std::string& name) const;
    void call(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation);
    void activate(GDBusMethodInvocation* invocation);
    void changed(std::initializer_list<const char*> properties);
    void titleChanged();
    void updateIcon();
    void registerWithWatcher();
    void rememberPoint(gint32 x, gint32 y);

    static void onNameAcquired(GDBusConnection*, const gchar*, gpointer self);
    static void onNameLost(GDBusConnection*, const gchar*, gpointer self);
    static void onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
    static void onWatcherVanished(GDBusConnection*, const gchar*, gpointer self);
    static void onRegistered(GObject* source, GAsyncResult* result, gpointer pending);

    SniStatusBar& bar_;
    GDBusConnection* connection_;
    std::string busName_;
    std::string title_;
    std::optional<StyledText> styledTitle_;
    ImagePointer image_;
    ImagePointer alternateImage_;
    std::string toolTip_;
    MenuPointer menu_;
    VariantRef iconPixmaps_;
    VariantRef attentionPixmaps_;

    // The point of the host's last click, where pop-up menus go.
    std::optional<Point> lastClickPoint_;
    // The click an Activate made, which a second one soon after turns into a double click.
    std::optional<gint64> firstClickTime_;

    // Released in the reverse order: no host reaches the item once its name is gone.
    std::unique_ptr<DbusMenuExporter> menuExporter_;
    ExportedDbusObject exported_;
    BusNameOwnership nameOwnership_;
    BusNameWatch watcherWatch_;
    GObjectPointer<GCancellable> pendingCalls_{g_cancellable_new()};
    bool nameAcquired_ = false;
    bool watcherPresent_ = false;
    // Expires when the item is destroyed: a watcher's late answer then finds it gone.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

SniStatusItem::SniStatusItem(SniStatusBar& bar)
    : bar_(bar),
      connection_(bar.connection_),
      busName_("org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" +
               std::to_string(++bar.itemsCreated_)) {
    updateIcon();
    attentionPixmaps_ = VariantRef::adopt(pixmapsVariant({}));

    auto exporter = DbusMenuExporter::create(
        connection_, {.itemChosen =
                          [this](MenuItem& item) {
                              const auto handler = bar_.events_.menuItemChosen;
                              if (handler) handler(item);
                          },
                      .menuClosed =
                          [this](const MenuPointer& menu) {
                              const auto handler = bar_.events_.menuDidClose;
                              if (handler) handler(menu);
                          }});
    if (!exporter) {
        bar_.log("the status item is not shown: " + exporter.error().message);
        return;
    }
    menuExporter_ = std::move(exporter).value();

    Result<ExportedDbusObject> exported = ExportedDbusObject::create(
        connection_, kItemPath, kIntrospection,
        {.call = [this](
                     const std::string& method, GVariant* parameters,
                     GDBusMethodInvocation* invocation) { call(method, parameters, invocation); },
         .property = [this](const std::string& name) { return property(name); }});
    if (!exported) {
        bar_.log("the status item is not shown: it " + exported.error().message);
        return;
    }
    exported_ = std::move(exported).value();

    // The object is in place before the name appears, so a host that sees the name can read
    // it at once.
    nameOwnership_ = BusNameOwnership(g_bus_own_name_on_connection(
        connection_, busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, &onNameAcquired,
        &onNameLost, this, nullptr));
    watcherWatch_ = BusNameWatch(
        g_bus_watch_name_on_connection(connection_, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       &onWatcherAppeared, &onWatcherVanished, this, nullptr));
}

SniStatusItem::~SniStatusItem() {
    g_cancellable_cancel(pendingCalls_.get());
}

std::string SniStatusItem::label() const {
    return styledTitle_ ? styledTitle_->plainText : title_;
}

void SniStatusItem::setTitle(const std::string& title) {
    title_ = title;
    titleChanged();
}

void SniStatusItem::setStyledTitle(const std::optional<StyledText>& title) {
    styledTitle_ = title;
    titleChanged();
}

void SniStatusItem::titleChanged() {
    changed({"Title", "XAyatanaLabel"});
    exported_.emit("NewTitle");
    exported_.emit("XAyatanaNewLabel", g_variant_new("(@ss)", stringVariant(label()), ""));
    // Without a picture the icon is the title drawn.
    if (!image_) {
        updateIcon();
        changed({"IconPixmap"});
        exported_.emit("NewIcon");
    }
}

void SniStatusItem::setImage(ImagePointer image) {
    image_ = std::move(image);
    updateIcon();
    changed({"IconPixmap"});
    exported_.emit("NewIcon");
}

void SniStatusItem::setAlternateImage(ImagePointer image) {
    alternateImage_ = std::move(image);
    attentionPixmaps_ = VariantRef::adopt(pixmapsVariant(
        alternateImage_ ? statusIconPixmaps(*alternateImage_) : std::vector<ArgbPixmap>{}));
    changed({"AttentionIconPixmap"});
    exported_.emit("NewAttentionIcon");
}

void SniStatusItem::setToolTip(const std::string& toolTip) {
    toolTip_ = toolTip;
    changed({"ToolTip"});
    exported_.emit("NewToolTip");
}

void SniStatusItem::setMenu(MenuPointer menu) {
    menu_ = std::move(menu);
    if (menuExporter_) menuExporter_->setMenu(menu_);
    changed({"ItemIsMenu", "Menu"});
    exported_.emit("NewMenu");
}

void SniStatusItem::popUpMenu(MenuPointer menu) {
    if (menu) bar_.presenter_.popUp(std::move(menu), lastClickPoint_);
}

void SniStatusItem::updateIcon() {
    std::vector<ArgbPixmap> pixmaps;
    if (image_) {
        pixmaps = statusIconPixmaps(*image_);
    } else if (auto drawn = renderTitlePixmap(label())) {
        pixmaps.push_back(std::move(*drawn));
    }
    iconPixmaps_ = VariantRef::adopt(pixmapsVariant(pixmaps));
}

GVariant* SniStatusItem::property(const std::string& name) const {
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    if (name == "Id") return stringVariant(bar_.options_.id);
    if (name == "Title" || name == "XAyatanaLabel") return stringVariant(label());
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    if (name == "IconName" || name == "IconThemePath" || name == "OverlayIconName" ||
        name == "AttentionIconName" || name == "AttentionMovieName" || name == "XAyatanaLabelGuide")
        return g_variant_new_string("");
    if (name == "IconPixmap") return g_variant_ref(iconPixmaps_.get());
    if (name == "AttentionIconPixmap") return g_variant_ref(attentionPixmaps_.get());
    if (name == "OverlayIconPixmap") return pixmapsVariant({});
    if (name == "ToolTip")
        return g_variant_new("(s@a(iiay)@ss)", "", pixmapsVariant({}), stringVariant(toolTip_), "");
    if (name == "ItemIsMenu") return g_variant_new_boolean(menu_ != nullptr);
    // GNOME's extension shows no item without a menu path, so it is there even while the
    // item has no menu (the menu is then empty).
    if (name == "Menu") return g_variant_new_object_path(DbusMenuExporter::kObjectPath);
    return nullptr;
}

// Hosts listen to the New* signals; PropertiesChanged is for generic D-Bus clients.
void SniStatusItem::changed(std::initializer_list<const char*> properties) {
    if (!exported_) return;
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    for (const char* name : properties) {
        GVariant* value = property(name);
        // The builder sinks a new value; a stored one it references, and this one goes.
        const bool stored = !g_variant_is_floating(value);
        g_variant_builder_add(&builder, "{sv}", name, value);
        if (stored) g_variant_unref(value);
    }
    g_dbus_connection_emit_signal(
        connection_, nullptr, kItemPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
        g_variant_new("(sa{sv}as)", kItemInterface, &builder, nullptr), nullptr);
}

void SniStatusItem::rememberPoint(gint32 x, gint32 y) {
    // Some hosts send no position (0, 0); then a pop-up goes to the pointer.
    if (x != 0 || y != 0) lastClickPoint_ = Point{double(x), double(y)};
}

// Plasma calls Activate on each left click and, when it fails, opens the menu instead: an
// item with a menu answers with an error so that Plasma shows the menu and no click runs.
// GNOME's extension opens the menu on a single click and calls Activate on a double click,
// Plasma calls it for each of the two clicks of a double click. So an Activate within the
// double-click time after one that made a click is a double click (of either host), and the
// next Activate starts a new pair.
void SniStatusItem::activate(GDBusMethodInvocation* invocation) {
    if (menu_) {
        firstClickTime_.reset();
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                   "the item shows a menu");
        return;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
    const gint64 now = g_get_monotonic_time();
    const gint64 window =
        std::chrono::duration_cast<std::chrono::microseconds>(bar_.doubleClickTime_).count();
    if (firstClickTime_ && now - *firstClickTime_ <= window) {
        firstClickTime_.reset();
        const auto handler = bar_.events_.doubleClick;
        if (handler) handler();
    } else {
        firstClickTime_ = now;
        const auto handler = bar_.events_.click;
        if (handler) handler();
    }
}

void SniStatusItem::call(const std::string& method, GVariant* parameters,
                         GDBusMethodInvocation* invocation) {
    // Each handler answers before it reports: the program may remove the item in response.
    if (method == "Activate") {
        gint32 x, y;
        g_variant_get(parameters, "(ii)", &x, &y);
        rememberPoint(x, y);
        activate(invocation);
    } else if (method == "ContextMenu") {
        // Plasma calls it on a right click of an item that has no dbusmenu.
        gint32 x, y;
        g_variant_get(parameters, "(ii)", &x, &y);
        rememberPoint(x, y);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        const auto handler = bar_.events_.rightMouseDown;
        if (handler) handler();
    } else {
        // SecondaryActivate and XAyatanaSecondaryActivate are the middle button, which is
        // no right click; Scroll and the activation token have no use here.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

void SniStatusItem::registerWithWatcher() {
    if (!nameAcquired_ || !watcherPresent_) return;
    g_dbus_connection_call(connection_, kWatcherName, kWatcherPath, kWatcherName,
                           "RegisterStatusNotifierItem", g_variant_new("(s)", busName_.c_str()),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, pendingCalls_.get(), &onRegistered,
                           new PendingRegistration{lifetime_, this});
}

void SniStatusItem::onNameAcquired(GDBusConnection*, const gchar*, gpointer self) {
    auto* item = static_cast<SniStatusItem*>(self);
    item->nameAcquired_ = true;
    item->registerWithWatcher();
}

void SniStatusItem::onNameLost(GDBusConnection*, const gchar* name, gpointer self) {
    auto* item = static_cast<SniStatusItem*>(self);
    item->nameAcquired_ = false;
    item->bar_.log("the status item is not shown: its bus name " + std::string(name) +
                   " is taken or the bus is gone");
}

void SniStatusItem::onWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
    auto* item = static_cast<SniStatusItem*>(self);
    item->watcherPresent_ = true;
    item->registerWithWatcher();
}

void SniStatusItem::onWatcherVanished(GDBusConnection*, const gchar*, gpointer self) {
    auto* item = static_cast<SniStatusItem*>(self);
    item->watcherPresent_ = false;
    item->bar_.reportNoTrayHost();
}

void SniStatusItem::onRegistered(GObject* source, GAsyncResult* result, gpointer pending) {
    const std::unique_ptr<PendingRegistration> registration{
        static_cast<PendingRegistration*>(pending)};
    ErrorSlot error;
    const VariantRef reply = VariantRef::take(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.out()));
    if (registration->alive.expired() || error.matches(G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    if (error)
        registration->item->bar_.log("the tray host did not take the status item: " +
                                     error.message());
}

SniStatusBar::SniStatusBar(GDBusConnection* connection, MenuPresenter& presenter, Options options)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))),
      presenter_(presenter),
      options_(std::move(options)),
      doubleClickTime_(options_.doubleClickTime ? *options_.doubleClickTime
                                                : desktopDoubleClickTime()) {}

SniStatusBar::~SniStatusBar() {
    g_object_unref(connection_);
}

std::unique_ptr<StatusItem> SniStatusBar::createStatusItem(double) {
    return std::make_unique<SniStatusItem>(*this);
}

void SniStatusBar::popUpContextMenu(MenuPointer menu, Point topLeft) {
    if (menu) presenter_.popUp(std::move(menu), topLeft);
}

void SniStatusBar::log(std::string_view message) const {
    if (options_.log) options_.log(message);
}

void SniStatusBar::reportNoTrayHost() {
    if (reportedNoTrayHost_) return;
    reportedNoTrayHost_ = true;
    log(kNoTrayHost);
}

}  // namespace quorvik::platform::desktop
