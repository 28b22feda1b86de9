#include "platform/desktop/status_notifier_item.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "bus_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kNoTrayHost =
    "the desktop has no tray host (no org.kde.StatusNotifierWatcher); the status item is not "
    "shown";

class RecordingPresenter final : public MenuPresenter {
  public:
    struct Shown {
        MenuPointer menu;
        std::optional<Point> at;
    };
    void popUp(MenuPointer menu, std::optional<Point> at) override {
        shown.push_back({std::move(menu), at});
    }
    std::vector<Shown> shown;
};

std::string busNameOf(int number) {
    return "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-" +
           std::to_string(number);
}

MenuPointer menuOf(std::vector<std::string> titles) {
    auto menu = std::make_shared<Menu>();
    for (std::string& title : titles) {
        MenuItem entry;
        entry.title = std::move(title);
        menu->entries.push_back(std::move(entry));
    }
    return menu;
}

// The pixmaps of an a(iiay) as "WxH:byte,byte,..." each.
std::vector<std::string> pixmapsOf(const VariantRef& pixmaps) {
    std::vector<std::string> found;
    if (!pixmaps) return found;
    GVariantIter iter;
    g_variant_iter_init(&iter, pixmaps.get());
    gint32 width, height;
    GVariant* bytes;
    while (g_variant_iter_next(&iter, "(ii@ay)", &width, &height, &bytes)) {
        gsize length = 0;
        const auto* data =
            static_cast<const uint8_t*>(g_variant_get_fixed_array(bytes, &length, 1));
        std::string text = std::to_string(width) + "x" + std::to_string(height) + ":";
        if (length <= 16) {
            for (gsize i = 0; i < length; ++i)
                text += (i ? "," : "") + std::to_string(data[i]);
        } else {
            text += std::to_string(length) + " bytes";
        }
        found.push_back(text);
        g_variant_unref(bytes);
    }
    return found;
}

class StatusNotifierItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        itemBus_ = connectToSessionBus();
        hostBus_ = connectToSessionBus();
        ASSERT_TRUE(itemBus_ && hostBus_);
        address_ = g_dbus_connection_get_unique_name(itemBus_.get());
    }

    void TearDown() override {
        item_.reset();
        bar_.reset();
        // The next test's item takes the same name: wait until the bus has let it go.
        if (hostBus_ && itemsMade_ > 0) {
            loop_.iterateUntil(
                [&] { return !nameHasOwner(loop_, hostBus_.get(), busNameOf(itemsMade_)); });
        }
    }

    void makeBar(std::chrono::milliseconds doubleClickTime = 400ms) {
        bar_ = std::make_unique<SniStatusBar>(
            itemBus_.get(), presenter_,
            SniStatusBar::Options{
                .id = "org.example.tray",
                .log = [this](std::string_view line) { logLines_.emplace_back(line); },
                .doubleClickTime = doubleClickTime});
        bar_->setEvents({
            .click = [this] { events_.push_back("click"); },
            .doubleClick = [this] { events_.push_back("doubleClick"); },
            .rightMouseDown = [this] { events_.push_back("rightMouseDown"); },
            .menuItemChosen =
                [this](MenuItem& chosen) { events_.push_back("chosen " + chosen.title); },
            .menuDidClose = [this](const MenuPointer&) { events_.push_back("closed"); },
        });
    }

    StatusItem& makeItem() {
        item_.reset();
        item_ = bar_->createStatusItem(kVariableStatusItemLength);
        ++itemsMade_;
        return *item_;
    }

    VariantRef property(const std::string& name) {
        return propertyOf(loop_, hostBus_.get(), address_, "/StatusNotifierItem", kItemInterface,
                          name);
    }

    CallOutcome callItem(const std::string& method, GVariant* parameters = nullptr) {
        return callAndWait(loop_, hostBus_.get(), address_, "/StatusNotifierItem", kItemInterface,
                           method, parameters);
    }

    MainLoop loop_;
    GObjectPointer<GDBusConnection> itemBus_, hostBus_;
    std::string address_;
    RecordingPresenter presenter_;
    std::unique_ptr<SniStatusBar> bar_;
    std::unique_ptr<StatusItem> item_;
    int itemsMade_ = 0;
    std::vector<std::string> events_;
    std::vector<std::string> logLines_;
};

TEST_F(StatusNotifierItemTest, RegistersWithTheWatcherAndAgainWithEachNewWatcher) {
    auto watcher = std::make_unique<FakeWatcher>(loop_, hostBus_.get());
    ASSERT_TRUE(watcher->owned());
    makeBar();
    makeItem();
    ASSERT_TRUE(loop_.iterateUntil([&] { return watcher->registrations().size() == 1; }));
    EXPECT_EQ(watcher->registrations()[0].service, busNameOf(1));
    EXPECT_EQ(watcher->registrations()[0].sender, address_);
    EXPECT_TRUE(nameHasOwner(loop_, hostBus_.get(), busNameOf(1)));
    EXPECT_TRUE(logLines_.empty());

    // The panel restarts: its new watcher learns of the item too.
    watcher.reset();
    auto panelBus = connectToSessionBus();
    FakeWatcher restarted(loop_, panelBus.get());
    ASSERT_TRUE(loop_.iterateUntil([&] { return restarted.registrations().size() == 1; }));
    EXPECT_EQ(restarted.registrations()[0].service, busNameOf(1));
}

TEST_F(StatusNotifierItemTest, WithoutATrayHostItSaysSoOnceAndRegistersWhenOneAppears) {
    makeBar();
    makeItem().setTitle("Still here");
    ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
    EXPECT_EQ(logLines_, std::vector<std::string>{kNoTrayHost});
    // The item goes on as if shown.
    EXPECT_EQ(printed(property("Title")), "'Still here'");

    // A second item of the same bar does not repeat the message.
    makeItem();
    ASSERT_TRUE(
        loop_.iterateUntil([&] { return nameHasOwner(loop_, hostBus_.get(), busNameOf(2)); }));
    EXPECT_EQ(logLines_.size(), 1u);

    FakeWatcher watcher(loop_, hostBus_.get());
    ASSERT_TRUE(loop_.iterateUntil([&] { return watcher.registrations().size() == 1; }));
    EXPECT_EQ(watcher.registrations()[0].service, busNameOf(2));
    EXPECT_EQ(logLines_.size(), 1u);
}

TEST_F(StatusNotifierItemTest, PropertiesFollowTheSetters) {
    makeBar();
    StatusItem& item = makeItem();
    item.setTitle("Hello");
    item.setToolTip("A tip");
    struct Case {
        const char* property;
        const char* value;
    };
    const Case fixed[] = {
        {"Category", "'ApplicationStatus'"},
        {"Id", "'org.example.tray'"},
        {"Title", "'Hello'"},
        {"Status", "'Active'"},
        {"WindowId", "0"},
        {"IconName", "''"},
        {"ToolTip", "('', @a(iiay) [], 'A tip', '')"},
        {"ItemIsMenu", "false"},
        {"Menu", "objectpath '/MenuBar'"},
        {"XAyatanaLabel", "'Hello'"},
        {"XAyatanaLabelGuide", "''"},
        {"OverlayIconPixmap", "@a(iiay) []"},
        {"AttentionIconPixmap", "@a(iiay) []"},
    };
    for (const Case& c : fixed)
        EXPECT_EQ(printed(property(c.property)), c.value) << c.property;

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const MenuPointer menu = menuOf({"One"});
    const Step steps[] = {
        {"styled title",
         [&] {
             item.setStyledTitle(StyledText{"<b>Bold</b>", std::nullopt, "Bold"});
         },
         {{"Title", "'Bold'"}, {"XAyatanaLabel", "'Bold'"}}},
        {"styled title removed",
         [&] { item.setStyledTitle(std::nullopt); },
         {{"Title", "'Hello'"}, {"XAyatanaLabel", "'Hello'"}}},
        {"menu",
         [&] { item.setMenu(menu); },
         {{"ItemIsMenu", "true"}, {"Menu", "objectpath '/MenuBar'"}}},
        {"menu removed", [&] { item.setMenu(nullptr); }, {{"ItemIsMenu", "false"}}},
        {"tool tip", [&] { item.setToolTip(""); }, {{"ToolTip", "('', @a(iiay) [], '', '')"}}},
    };
    for (const Step& step : steps) {
        step.act();
        for (const auto& [name, value] : step.expected)
            EXPECT_EQ(printed(property(name)), value) << step.name << ": " << name;
    }
    EXPECT_EQ(item.menu(), nullptr);
}

TEST_F(StatusNotifierItemTest, EachSetterAnnouncesItsChange) {
    makeBar();
    StatusItem& item = makeItem();
    SignalRecorder signals(loop_, hostBus_.get(), address_, "/StatusNotifierItem");
    auto picture = std::make_shared<Image>(1, 1, std::vector<uint8_t>{1, 2, 3, 255}, "p");
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> announced;  // New* signals, in order
        std::vector<std::string> changed;    // in PropertiesChanged
        const char* label = "";              // XAyatanaNewLabel's (label, guide)
    };
    const Step steps[] = {
        // Without a picture the title is drawn as the icon, so the icon changes too.
        {"title without a picture",
         [&] { item.setTitle("A"); },
         {"NewTitle", "XAyatanaNewLabel", "NewIcon"},
         {"Title", "XAyatanaLabel", "IconPixmap"},
         "('A', '')"},
        {"picture", [&] { item.setImage(picture); }, {"NewIcon"}, {"IconPixmap"}},
        {"title with a picture",
         [&] { item.setTitle("B"); },
         {"NewTitle", "XAyatanaNewLabel"},
         {"Title", "XAyatanaLabel"},
         "('B', '')"},
        {"styled title",
         [&] {
             item.setStyledTitle(StyledText{"<i>C</i>", std::nullopt, "C"});
         },
         {"NewTitle", "XAyatanaNewLabel"},
         {"Title", "XAyatanaLabel"},
         "('C', '')"},
        {"alternate picture",
         [&] { item.setAlternateImage(picture); },
         {"NewAttentionIcon"},
         {"AttentionIconPixmap"}},
        {"tool tip", [&] { item.setToolTip("tip"); }, {"NewToolTip"}, {"ToolTip"}},
        {"menu", [&] { item.setMenu(menuOf({"x"})); }, {"NewMenu"}, {"ItemIsMenu", "Menu"}},
    };
    for (const Step& step : steps) {
        signals.clear();
        step.act();
        // A round trip to the item: the signals it sent before have arrived.
        property("Id");
        EXPECT_EQ(signals.names(kItemInterface), step.announced) << step.name;
        std::vector<std::string> changed;
        for (const auto& signal : signals.signals()) {
            if (signal.name != "PropertiesChanged") continue;
            GVariant* values;
            g_variant_get(signal.parameters.get(), "(s@a{sv}as)", nullptr, &values, nullptr);
            GVariantIter iter;
            g_variant_iter_init(&iter, values);
            const gchar* key;
            while (g_variant_iter_next(&iter, "{&sv}", &key, nullptr))
                changed.emplace_back(key);
            g_variant_unref(values);
        }
        EXPECT_EQ(changed, step.changed) << step.name;
        if (const SignalRecorder::Signal* label = signals.last("XAyatanaNewLabel")) {
            EXPECT_EQ(printed(label->parameters), step.label) << step.name;
        }
    }
}

TEST_F(StatusNotifierItemTest, PixmapsAreArgbInNetworkByteOrder) {
    makeBar();
    StatusItem& item = makeItem();
    // Two pixels, red-green-blue-alpha each.
    auto picture = std::make_shared<Image>(
        2, 1, std::vector<uint8_t>{0x11, 0x22, 0x33, 0xff, 0x44, 0x55, 0x66, 0x80}, "two");
    item.setImage(picture);
    item.setAlternateImage(picture);
    const std::vector<std::string> expected{"2x1:255,17,34,51,128,68,85,102"};
    EXPECT_EQ(pixmapsOf(property("IconPixmap")), expected);
    EXPECT_EQ(pixmapsOf(property("AttentionIconPixmap")), expected);

    // A large picture goes in the sizes panels ask for, up to its display size.
    auto large = std::make_shared<Image>(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), "big");
    large->setSize(32, 32);
    item.setImage(large);
    EXPECT_EQ(pixmapsOf(property("IconPixmap")),
              (std::vector<std::string>{"16x16:1024 bytes", "22x22:1936 bytes", "24x24:2304 bytes",
                                        "32x32:4096 bytes"}));
}

TEST_F(StatusNotifierItemTest, WithoutAPictureTheIconIsTheTitleDrawn) {
    makeBar();
    StatusItem& item = makeItem();
    EXPECT_EQ(pixmapsOf(property("IconPixmap")), std::vector<std::string>{});
    item.setTitle("Hi");
    const std::vector<std::string> drawn = pixmapsOf(property("IconPixmap"));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NE(drawn[0].find("x22:"), std::string::npos) << drawn[0];
    item.setImage(std::make_shared<Image>(1, 1, std::vector<uint8_t>{0, 0, 0, 255}, "p"));
    EXPECT_EQ(pixmapsOf(property("IconPixmap")), std::vector<std::string>{"1x1:255,0,0,0"});
    item.setImage(nullptr);
    EXPECT_EQ(pixmapsOf(property("IconPixmap")), drawn);
}

TEST_F(StatusNotifierItemTest, ActivateIsAClickWithoutAMenuAndAnErrorWithOne) {
    makeBar();
    StatusItem& item = makeItem();
    EXPECT_TRUE(callItem("Activate", g_variant_new("(ii)", 10, 20)).ok());
    EXPECT_EQ(events_, std::vector<std::string>{"click"});

    // Plasma opens the menu when Activate fails.
    events_.clear();
    item.setMenu(menuOf({"One"}));
    CallOutcome refused = callItem("Activate", g_variant_new("(ii)", 10, 20));
    EXPECT_EQ(refused.errorName, "org.freedesktop.DBus.Error.Failed");
    EXPECT_EQ(refused.errorText, "the item shows a menu");
    EXPECT_TRUE(events_.empty());
}

TEST_F(StatusNotifierItemTest, ASecondActivateWithinTheDoubleClickTimeIsADoubleClick) {
    struct Case {
        const char* name;
        std::chrono::milliseconds doubleClickTime;
        std::chrono::milliseconds pause;
        int activations;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"two quick ones", 5000ms, 0ms, 2, {"click", "doubleClick"}},
        {"a third starts a new pair", 5000ms, 0ms, 3, {"click", "doubleClick", "click"}},
        {"two slow ones", 20ms, 80ms, 2, {"click", "click"}},
    };
    for (const Case& c : cases) {
        item_.reset();
        makeBar(c.doubleClickTime);
        makeItem();
        events_.clear();
        for (int i = 0; i < c.activations; ++i) {
            if (i > 0) loop_.iterateUntil([] { return false; }, c.pause);
            EXPECT_TRUE(callItem("Activate", g_variant_new("(ii)", 0, 0)).ok()) << c.name;
        }
        EXPECT_EQ(events_, c.events) << c.name;
        item_.reset();
        loop_.iterateUntil(
            [&] { return !nameHasOwner(loop_, hostBus_.get(), busNameOf(itemsMade_)); });
        itemsMade_ = 0;
    }
}

TEST_F(StatusNotifierItemTest, ContextMenuIsARightClickAndTheMiddleButtonAndWheelDoNothing) {
    makeBar();
    StatusItem& item = makeItem();
    struct Case {
        const char* method;
        GVariant* (*parameters)();
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"ContextMenu", [] { return g_variant_new("(ii)", 5, 6); }, {"rightMouseDown"}},
        {"SecondaryActivate", [] { return g_variant_new("(ii)", 5, 6); }, {}},
        {"XAyatanaSecondaryActivate", [] { return g_variant_new("(u)", 77u); }, {}},
        {"Scroll", [] { return g_variant_new("(is)", 120, "Vertical"); }, {}},
        {"ProvideXdgActivationToken", [] { return g_variant_new("(s)", "token"); }, {}},
    };
    for (bool withMenu : {false, true}) {
        item.setMenu(withMenu ? menuOf({"One"}) : nullptr);
        for (const Case& c : cases) {
            events_.clear();
            CallOutcome outcome = callItem(c.method, c.parameters());
            EXPECT_TRUE(outcome.ok()) << c.method << ": " << outcome.errorText;
            EXPECT_EQ(events_, c.events) << c.method << (withMenu ? " with a menu" : "");
        }
    }
}

TEST_F(StatusNotifierItemTest, MenusAtAPointGoToThePresenter) {
    makeBar();
    StatusItem& item = makeItem();
    const MenuPointer popUp = menuOf({"Pop"});
    item.popUpMenu(popUp);
    // After a click the host told where, the menu goes there.
    ASSERT_TRUE(callItem("ContextMenu", g_variant_new("(ii)", 300, 4)).ok());
    item.popUpMenu(popUp);
    bar_->popUpContextMenu(popUp, Point{12, 34});
    ASSERT_EQ(presenter_.shown.size(), 3u);
    EXPECT_EQ(presenter_.shown[0].menu, popUp);
    EXPECT_EQ(presenter_.shown[0].at, std::nullopt);
    EXPECT_EQ(presenter_.shown[1].at, (Point{300, 4}));
    EXPECT_EQ(presenter_.shown[2].at, (Point{12, 34}));
}

TEST_F(StatusNotifierItemTest, ChoicesInTheHostsMenuReachTheProgram) {
    makeBar();
    StatusItem& item = makeItem();
    item.setMenu(menuOf({"One", "Two"}));
    CallOutcome clicked =
        callAndWait(loop_, hostBus_.get(), address_, "/MenuBar", "com.canonical.dbusmenu", "Event",
                    g_variant_new("(isvu)", 2, "clicked", g_variant_new_int32(0), 0u));
    EXPECT_TRUE(clicked.ok()) << clicked.errorText;
    EXPECT_EQ(events_, (std::vector<std::string>{"chosen Two", "closed"}));
}

TEST_F(StatusNotifierItemTest, DestroyingTheItemTakesItOffTheBus) {
    FakeWatcher watcher(loop_, hostBus_.get());
    makeBar();
    makeItem().setMenu(menuOf({"One"}));
    ASSERT_TRUE(loop_.iterateUntil([&] { return watcher.registrations().size() == 1; }));
    item_.reset();
    EXPECT_TRUE(
        loop_.iterateUntil([&] { return !nameHasOwner(loop_, hostBus_.get(), busNameOf(1)); }));
    EXPECT_FALSE(property("Title"));
    EXPECT_FALSE(callAndWait(loop_, hostBus_.get(), address_, "/MenuBar",
                             "org.freedesktop.DBus.Properties", "Get",
                             g_variant_new("(ss)", "com.canonical.dbusmenu", "Version"))
                     .ok());

    // A new item takes the next name and is exported again.
    makeItem();
    ASSERT_TRUE(loop_.iterateUntil([&] { return watcher.registrations().size() == 2; }));
    EXPECT_EQ(watcher.registrations()[1].service, busNameOf(2));
}

TEST_F(StatusNotifierItemTest, ASecondItemAliveAtOnceIsNotShown) {
    makeBar();
    makeItem();
    auto second = bar_->createStatusItem(kVariableStatusItemLength);
    ASSERT_FALSE(logLines_.empty());
    EXPECT_NE(logLines_.back().find("not shown"), std::string::npos) << logLines_.back();
    second->setTitle("ignored");  // works on, unseen
    second.reset();
    EXPECT_TRUE(property("Title"));
}

}  // namespace
}  // namespace quorvik::platform::desktop
