#include "platform/desktop/portal_global_hot_keys.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "bus_test_support.h"
#include "fake_shortcuts_portal.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;
namespace modifier = hot_key_modifier;

// Virtual key codes the cases use.
constexpr uint16_t kKeyA = 0x00;
constexpr uint16_t kKeyB = 0x0B;
constexpr uint16_t kKeyK = 0x28;
constexpr uint16_t kF5 = 0x60;

class PortalGlobalHotKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        programBus_ = connectToSessionBus();
        strangerBus_ = connectToSessionBus();
        ASSERT_TRUE(programBus_ && strangerBus_);
    }

    void TearDown() override {
        hotKeys_.reset();
        // The next test takes the portal's name again: wait until the bus has let it go.
        portal_.reset();
        if (strangerBus_)
            loop_.iterateUntil(
                [&] { return !nameHasOwner(loop_, strangerBus_.get(), kFakePortalName); });
    }

    void startPortal(FakePortalOptions options = {}) {
        portal_ = std::make_unique<FakeShortcutsPortal>(options);
        ASSERT_TRUE(portal_->owned());
    }

    Result<std::unique_ptr<PortalGlobalHotKeys>> openOn(GDBusConnection* bus) {
        return PortalGlobalHotKeys::open(
            loop_, bus, [this](std::string_view line) { logLines_.emplace_back(line); });
    }

    void openProgram() {
        Result<std::unique_ptr<PortalGlobalHotKeys>> opened = openOn(programBus_.get());
        ASSERT_TRUE(opened) << opened.error().message;
        hotKeys_ = std::move(opened).value();
    }

    void startPortalAndOpen() {
        startPortal();
        openProgram();
    }

    // Registers a hot key that records its name when pressed.
    GlobalHotKeys::Registration add(const std::string& name, KeyCombination combination) {
        Result<GlobalHotKeys::Registration, HotKeyRefusal> registered =
            hotKeys_->registerHotKey(name, combination, [this, name] { pressed_.push_back(name); });
        EXPECT_TRUE(registered) << name;
        return registered ? *registered : 0;
    }

    // Lets every exchange under way between the program and the portal run to its end: each
    // round trip passes one more step (the turn's end, the session, the bind, its answer).
    void settle() {
        for (int round = 0; round < 6; ++round) {
            syncWithBus(loop_, programBus_.get());
            if (portal_) portal_->sync();
        }
    }

    // The presses once there are `count`, after any stray that came with them.
    std::vector<std::string> pressesOnceThereAre(size_t count) {
        loop_.iterateUntil([&] { return pressed_.size() >= count; });
        settle();
        return pressed_;
    }

    MainLoop loop_;
    GObjectPointer<GDBusConnection> programBus_, strangerBus_;
    std::unique_ptr<FakeShortcutsPortal> portal_;
    std::unique_ptr<PortalGlobalHotKeys> hotKeys_;
    std::vector<std::string> pressed_;
    std::vector<std::string> logLines_;
};

TEST_F(PortalGlobalHotKeysTest, OpeningFailsWithoutAPortalOrWithoutItsGlobalShortcuts) {
    struct Case {
        const char* name;
        bool portal;
        bool globalShortcuts;
        const char* message;
    };
    const Case cases[] = {
        {"nobody owns the portal's name", false, false, "no desktop portal on the session bus ("},
        {"a portal without global shortcuts", true, false,
         "the desktop portal has no org.freedesktop.portal.GlobalShortcuts ("},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.portal) startPortal({.globalShortcuts = row.globalShortcuts});
        Result<std::unique_ptr<PortalGlobalHotKeys>> opened = openOn(programBus_.get());
        ASSERT_FALSE(opened);
        EXPECT_TRUE(opened.error().message.starts_with(row.message)) << opened.error().message;
    }
}

TEST_F(PortalGlobalHotKeysTest, OpeningGivesUpOnAPortalThatDoesNotAnswer) {
    // The portal's name and object on a connection of this thread, which waits in the call
    // and so cannot answer it.
    Result<ExportedDbusObject> exported = ExportedDbusObject::create(
        strangerBus_.get(), kFakePortalPath, kGlobalShortcutsXml,
        {.call = nullptr,
         .property = [](const std::string&) -> GVariant* { return g_variant_new_uint32(1); }});
    ASSERT_TRUE(exported) << exported.error().message;
    bool owned = false;
    const BusNameOwnership ownership(g_bus_own_name_on_connection(
        strangerBus_.get(), kFakePortalName, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer flag) { *static_cast<bool*>(flag) = true; },
        nullptr, &owned, nullptr));
    ASSERT_TRUE(loop_.iterateUntil([&] { return owned; }));

    Result<std::unique_ptr<PortalGlobalHotKeys>> opened = openOn(programBus_.get());
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().message.starts_with("no answer from a desktop portal ("))
        << opened.error().message;
}

TEST_F(PortalGlobalHotKeysTest, EachHotKeyIsBoundWithItsNameAndPreferredTrigger) {
    startPortalAndOpen();
    struct Case {
        const char* name;
        KeyCombination combination;
        const char* trigger;
    };
    const Case cases[] = {
        {"control option k", {kKeyK, modifier::kControl | modifier::kOption}, "CTRL+ALT+k"},
        {"command shift F5", {kF5, modifier::kCommand | modifier::kShift}, "LOGO+SHIFT+F5"},
        {"all four, space",
         {0x31, modifier::kCommand | modifier::kControl | modifier::kOption | modifier::kShift},
         "LOGO+CTRL+ALT+SHIFT+space"},
        {"F1 alone", {0x7A, 0}, "F1"},
        {"option return", {0x24, modifier::kOption}, "ALT+Return"},
        {"command delete", {0x33, modifier::kCommand}, "LOGO+BackSpace"},
        {"forward delete", {0x75, modifier::kControl}, "CTRL+Delete"},
        {"shift page up", {0x74, modifier::kShift}, "SHIFT+Page_Up"},
        {"keypad 1", {0x53, modifier::kControl}, "CTRL+KP_1"},
        {"semicolon", {0x29, modifier::kControl}, "CTRL+semicolon"},
        {"F13 types XF86Tools", {0x69, modifier::kCommand}, "LOGO+XF86Tools"},
        {"ISO section", {0x0A, modifier::kControl}, "CTRL+less"},
        // Caps Lock's bit is no modifier of a shortcut.
        {"other modifier bits", {kKeyA, modifier::kControl | 0x400}, "CTRL+a"},
    };
    for (const Case& row : cases)
        add(row.name, row.combination);
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    const FakeShortcutsPortal::Binding binding = portal_->bindings()[0];
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto* shortcut = [&]() -> const FakeShortcutsPortal::Shortcut* {
            for (const auto& candidate : binding.shortcuts)
                if (candidate.description == row.name) return &candidate;
            return nullptr;
        }();
        ASSERT_NE(shortcut, nullptr);
        EXPECT_EQ(shortcut->preferredTrigger, row.trigger);
        EXPECT_EQ(shortcut->id, row.name);
    }
    EXPECT_EQ(binding.shortcuts.size(), std::size(cases));
}

TEST_F(PortalGlobalHotKeysTest, KeysWithoutAKeysymAreRefusedAtOnce) {
    startPortalAndOpen();
    const struct {
        const char* name;
        uint16_t code;
    } cases[] = {
        {"a code without a key", 0x34},
        {"the Shift key itself", 0x38},
        {"F19, which a US layout leaves without a keysym", 0x50},
        {"a Japanese key", 0x5D},
        {"past the keyboard", 200},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Result<GlobalHotKeys::Registration, HotKeyRefusal> registered =
            hotKeys_->registerHotKey(row.name, {row.code, modifier::kControl}, [] {});
        ASSERT_FALSE(registered);
        EXPECT_EQ(registered.error(), HotKeyRefusal::NoSuchKey);
    }
    settle();
    EXPECT_TRUE(portal_->sessions().empty());
}

TEST_F(PortalGlobalHotKeysTest, HotKeysRegisteredInOneTurnAreBoundTogether) {
    startPortalAndOpen();
    add("Toggle", {kKeyA, modifier::kControl});
    add("Show", {kKeyB, modifier::kControl});
    // The same name again: an id of its own.
    add("Toggle", {kKeyK, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    settle();
    ASSERT_EQ(portal_->bindings().size(), 1u);
    EXPECT_EQ(portal_->bindings()[0].ids(),
              (std::vector<std::string>{"Show", "Toggle", "Toggle-2"}));
    EXPECT_EQ(portal_->sessions().size(), 1u);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(PortalGlobalHotKeysTest, ActivatedPressesTheHotKeyOfItsIdInOurSessionOnly) {
    startPortalAndOpen();
    add("Toggle", {kKeyA, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    const std::string firstSession = portal_->bindings()[0].session;
    // A second binding, in a session of its own: the first one is closed.
    add("Show", {kKeyB, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 2));
    const std::string session = portal_->bindings()[1].session;
    ASSERT_NE(session, firstSession);

    // Another program with a hot key of the same name, in its own session.
    GObjectPointer<GDBusConnection> otherBus = connectToSessionBus();
    Result<std::unique_ptr<PortalGlobalHotKeys>> other = openOn(otherBus.get());
    ASSERT_TRUE(other) << other.error().message;
    std::vector<std::string> otherPressed;
    ASSERT_TRUE((*other)->registerHotKey("Toggle", {kKeyK, modifier::kCommand},
                                         [&] { otherPressed.push_back("Toggle"); }));
    ASSERT_TRUE(portal_->waitForBindings(loop_, 3));
    const std::string otherSession = portal_->bindings()[2].session;

    portal_->activate(session, "Show");
    EXPECT_EQ(pressesOnceThereAre(1), std::vector<std::string>{"Show"});

    struct Case {
        const char* name;
        std::string session;
        std::string id;
        Delivery delivery;
    };
    const Case cases[] = {
        {"an id the session does not have", session, "Hide", {}},
        {"another program's session", otherSession, "Toggle", {.toEveryone = true}},
        {"our earlier, closed session", firstSession, "Toggle", {}},
        {"a connection that is not the portal, to us",
         session,
         "Toggle",
         {.from = strangerBus_.get()}},
        {"a connection that is not the portal, to everyone",
         session,
         "Toggle",
         {.from = strangerBus_.get(), .toEveryone = true}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        pressed_.clear();
        portal_->activate(row.session, row.id, row.delivery);
        if (row.delivery.from) syncWithBus(loop_, row.delivery.from);
        // The portal's own press comes after the odd one: had that been taken, it came first.
        portal_->activate(session, "Show");
        EXPECT_EQ(pressesOnceThereAre(1), std::vector<std::string>{"Show"});
    }
    EXPECT_EQ(otherPressed, std::vector<std::string>{"Toggle"});
}

TEST_F(PortalGlobalHotKeysTest, APortalThatPicksItsOwnPathsIsFollowed) {
    startPortal({.honoursTokens = false});
    openProgram();
    add("Toggle", {kKeyA, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    const std::string session = portal_->bindings()[0].session;
    // The session's path is the one the portal named, whose last element is no token of ours.
    EXPECT_TRUE(session.substr(session.rfind('/') + 1).starts_with("fake")) << session;
    portal_->activate(session, "Toggle");
    EXPECT_EQ(pressesOnceThereAre(1), std::vector<std::string>{"Toggle"});
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(PortalGlobalHotKeysTest, UnregisteringTakesTheHotKeyOutOfTheBoundSet) {
    startPortalAndOpen();
    const auto toggle = add("Toggle", {kKeyA, modifier::kControl});
    const auto show = add("Show", {kKeyB, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    const std::string firstSession = portal_->bindings()[0].session;

    hotKeys_->unregisterHotKey(toggle);
    ASSERT_TRUE(portal_->waitForBindings(loop_, 2));
    settle();
    const std::optional<FakeShortcutsPortal::Binding> bound = portal_->currentBinding();
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->ids(), std::vector<std::string>{"Show"});
    EXPECT_TRUE(portal_->isClosed(firstSession));
    EXPECT_EQ(portal_->openSessions(), 1u);

    // One it never gave out changes nothing.
    hotKeys_->unregisterHotKey(toggle);
    hotKeys_->unregisterHotKey(show + 100);
    settle();
    EXPECT_EQ(portal_->bindings().size(), 2u);

    // The last one given back closes the session, and binds nothing new.
    hotKeys_->unregisterHotKey(show);
    ASSERT_TRUE(loop_.iterateUntil([&] { return portal_->openSessions() == 0; }));
    settle();
    EXPECT_FALSE(portal_->currentBinding());
    EXPECT_EQ(portal_->bindings().size(), 2u);
}

TEST_F(PortalGlobalHotKeysTest, ChangesWhileTheDesktopDecidesWaitForItsAnswer) {
    startPortalAndOpen();
    portal_->holdAnswers();
    add("Toggle", {kKeyA, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    const auto show = add("Show", {kKeyB, modifier::kControl});
    add("Hide", {kKeyK, modifier::kControl});
    hotKeys_->unregisterHotKey(show);
    settle();
    EXPECT_EQ(portal_->sessions().size(), 1u);

    portal_->releaseAnswers();
    ASSERT_TRUE(portal_->waitForBindings(loop_, 2));
    settle();
    ASSERT_EQ(portal_->bindings().size(), 2u);
    EXPECT_EQ(portal_->bindings()[1].ids(), (std::vector<std::string>{"Hide", "Toggle"}));
    EXPECT_EQ(portal_->openSessions(), 1u);
}

TEST_F(PortalGlobalHotKeysTest, HotKeysTheDesktopRefusesOrDropsAreLoggedByName) {
    startPortalAndOpen();
    portal_->refuse("Show");
    add("Toggle", {kKeyA, modifier::kControl});
    add("Show", {kKeyB, modifier::kControl | modifier::kShift});
    add("Hide", {kKeyK, modifier::kOption});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
    settle();
    EXPECT_EQ(logLines_, std::vector<std::string>{
                             "hot key Show (CTRL+SHIFT+b) is not bound: the desktop refused it"});

    // The user takes Hide away in the desktop's settings; a refused one cannot be dropped.
    logLines_.clear();
    const std::string session = portal_->bindings()[0].session;
    portal_->changeShortcuts(session, {"Toggle"});
    ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
    settle();
    EXPECT_EQ(logLines_, std::vector<std::string>{
                             "hot key Hide (ALT+k) is no longer bound: the desktop dropped it"});

    // What stays bound still fires.
    portal_->activate(session, "Toggle");
    EXPECT_EQ(pressesOnceThereAre(1), std::vector<std::string>{"Toggle"});
}

TEST_F(PortalGlobalHotKeysTest, ASetTheUserDeclinesIsLoggedOnceAndNotOfferedAgainUnchanged) {
    startPortalAndOpen();
    portal_->answerBindsWith(1);
    add("Toggle", {kKeyA, modifier::kControl});
    add("Show", {kKeyB, modifier::kCommand});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    ASSERT_TRUE(loop_.iterateUntil([&] { return logLines_.size() >= 2; }));
    settle();
    EXPECT_EQ(logLines_, (std::vector<std::string>{
                             "hot key Show (LOGO+b) is not bound: the user declined",
                             "hot key Toggle (CTRL+a) is not bound: the user declined",
                         }));
    EXPECT_EQ(portal_->bindings().size(), 1u);
}

TEST_F(PortalGlobalHotKeysTest, ASessionThePortalClosesIsToldOnce) {
    startPortalAndOpen();
    add("Toggle", {kKeyA, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    settle();
    const std::string session = portal_->bindings()[0].session;
    portal_->closeSession(session);
    ASSERT_TRUE(loop_.iterateUntil([&] { return !logLines_.empty(); }));
    settle();
    EXPECT_EQ(logLines_, std::vector<std::string>{
                             "hot keys no longer fire: the desktop portal closed their session"});
    portal_->activate(session, "Toggle");
    settle();
    EXPECT_TRUE(pressed_.empty());
}

TEST_F(PortalGlobalHotKeysTest, GoingAwayClosesTheSessionAndHearsNoMore) {
    startPortalAndOpen();
    add("Toggle", {kKeyA, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 1));
    settle();
    const std::string session = portal_->bindings()[0].session;
    hotKeys_.reset();
    ASSERT_TRUE(loop_.iterateUntil([&] { return portal_->isClosed(session); }));

    // A set still in flight when it goes: the answer that comes later finds nobody.
    openProgram();
    portal_->holdAnswers();
    add("Show", {kKeyB, modifier::kControl});
    ASSERT_TRUE(portal_->waitForBindings(loop_, 2));
    const std::string held = portal_->bindings()[1].session;
    hotKeys_.reset();
    portal_->releaseAnswers();
    ASSERT_TRUE(loop_.iterateUntil([&] { return portal_->isClosed(held); }));
    portal_->activate(held, "Show");
    settle();
    EXPECT_TRUE(pressed_.empty());
    EXPECT_TRUE(logLines_.empty());
}

}  // namespace
}  // namespace quorvik::platform::desktop
