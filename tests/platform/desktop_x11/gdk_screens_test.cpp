#include "platform/desktop/gdk_screens.h"

#include <chrono>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "x11_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace std::chrono_literals;
using x11test::turnLoopFor;
using x11test::turnLoopUntil;

// The screen run_with_xvfb.sh gives the server.
constexpr Rect kWholeScreen{0, 0, 1280, 800};

class GdkScreensTest : public ::testing::Test {
  protected:
    // A window manager that announces work areas, set up before GTK starts so that GDK
    // finds it at once, and kept for the whole suite: GDK looks for a new one only now and
    // then.
    static void SetUpTestSuite() {
        windowManager_ = std::make_unique<x11test::TestDisplay>();
        if (windowManager_->ok()) {
            x11test::TestDisplay& wm = *windowManager_;
            const Window check = wm.createWindow();
            wm.setWindows(wm.root(), "_NET_SUPPORTING_WM_CHECK", {check});
            wm.setWindows(check, "_NET_SUPPORTING_WM_CHECK", {check});
            wm.setAtoms(wm.root(), "_NET_SUPPORTED", {"_NET_WORKAREA"});
            wm.sync();
        }
        gtkReady_ = gtk_init_check(nullptr, nullptr);
    }

    static void TearDownTestSuite() {
        if (windowManager_->ok()) {
            windowManager_->deleteProperty(windowManager_->root(), "_NET_SUPPORTING_WM_CHECK");
            windowManager_->deleteProperty(windowManager_->root(), "_NET_SUPPORTED");
        }
        windowManager_.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "no X display: run the tests through run_with_xvfb.sh";
        ASSERT_TRUE(gtkReady_) << "GTK could not be initialised on the display";
        Result<std::unique_ptr<GdkScreens>> opened = GdkScreens::open();
        ASSERT_TRUE(opened) << opened.error().message;
        screens_ = std::move(opened).value();
        screens_->setChangeHandler([this] { ++changes_; });
    }

    void TearDown() override {
        x_.deleteProperty(x_.root(), "_NET_WORKAREA");
        x_.sync();
        turnLoopFor(50ms);
    }

    // What a window manager announces when a panel reserves room.
    void setWorkArea(Rect area) {
        x_.setCardinals(x_.root(), "_NET_WORKAREA",
                        {long(area.x), long(area.y), long(area.width), long(area.height)});
        x_.sync();
    }

    static inline std::unique_ptr<x11test::TestDisplay> windowManager_;
    static inline bool gtkReady_ = false;
    x11test::TestDisplay x_;
    std::unique_ptr<GdkScreens> screens_;
    int changes_ = 0;
};

TEST_F(GdkScreensTest, XvfbHasOneScreenWithoutPanelsAndTheDefaultBar) {
    EXPECT_EQ(screens_->screens(), (std::vector<Screen>{{kWholeScreen, kWholeScreen}}));
    EXPECT_EQ(screens_->statusBarThickness(), 24);
}

TEST_F(GdkScreensTest, ATopPanelNarrowsTheVisibleFrameAndSetsTheBarThickness) {
    setWorkArea({0, 30, 1280, 770});
    ASSERT_TRUE(turnLoopUntil([&] { return changes_ > 0; }));
    turnLoopFor(100ms);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(screens_->screens(), (std::vector<Screen>{{kWholeScreen, {0, 30, 1280, 770}}}));
    EXPECT_EQ(screens_->statusBarThickness(), 30);

    // Announcing the same work area again changes nothing, so nobody is told.
    setWorkArea({0, 30, 1280, 770});
    turnLoopFor(100ms);
    EXPECT_EQ(changes_, 1);

    // A panel at the bottom reserves nothing at the top.
    setWorkArea({0, 0, 1280, 760});
    ASSERT_TRUE(turnLoopUntil([&] { return changes_ == 2; }));
    EXPECT_EQ(screens_->screens(), (std::vector<Screen>{{kWholeScreen, {0, 0, 1280, 760}}}));
    EXPECT_EQ(screens_->statusBarThickness(), 24);
}

// Owners of the RandR records the mode switch reads.
struct ResourcesFree {
    void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct CrtcInfoFree {
    void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};

TEST_F(GdkScreensTest, ANewModeReplacesTheMonitorAndTellsTheHandlerOnce) {
    Display* x = x_.get();
    const Window root = x_.root();
    std::unique_ptr<XRRScreenResources, ResourcesFree> resources(XRRGetScreenResources(x, root));
    ASSERT_TRUE(resources && resources->ncrtc > 0 && resources->noutput > 0);
    RRCrtc crtc = resources->crtcs[0];
    RROutput output = resources->outputs[0];
    const std::unique_ptr<XRRCrtcInfo, CrtcInfoFree> original(
        XRRGetCrtcInfo(x, resources.get(), crtc));
    ASSERT_TRUE(original);

    // A 640x480 mode of its own, added to the output and switched to: GDK removes the
    // monitor and adds one with the new size.
    std::string name = "quorvik-640x480";
    XRRModeInfo info{};
    info.width = 640;
    info.height = 480;
    info.dotClock = 25175000;
    info.hTotal = 800;
    info.vTotal = 525;
    info.name = name.data();
    info.nameLength = unsigned(name.size());
    const RRMode mode = XRRCreateMode(x, root, &info);
    XRRAddOutputMode(x, output, mode);
    resources.reset(XRRGetScreenResources(x, root));
    ASSERT_EQ(XRRSetCrtcConfig(x, resources.get(), crtc, CurrentTime, 0, 0, mode, RR_Rotate_0,
                               &output, 1),
              0);
    x_.sync();

    const Rect small{0, 0, 640, 480};
    EXPECT_TRUE(turnLoopUntil([&] { return changes_ > 0; }));
    turnLoopFor(100ms);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(screens_->screens(), (std::vector<Screen>{{small, small}}));

    // Back to the screen the other tests expect.
    resources.reset(XRRGetScreenResources(x, root));
    XRRSetCrtcConfig(x, resources.get(), crtc, CurrentTime, 0, 0, original->mode, RR_Rotate_0,
                     &output, 1);
    XRRDeleteOutputMode(x, output, mode);
    XRRDestroyMode(x, mode);
    x_.sync();
    EXPECT_TRUE(turnLoopUntil([&] { return changes_ == 2; }));
    EXPECT_EQ(screens_->screens(), (std::vector<Screen>{{kWholeScreen, kWholeScreen}}));
}

}  // namespace
}  // namespace quorvik::platform::desktop
