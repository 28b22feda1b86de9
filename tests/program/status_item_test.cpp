// The status item and its menus as result records and the user's hands drive them, seen
// through the lines the headless status bar reports.
#include "menubar/status_item.h"

#include "delegate_fixture.h"

namespace quorvik::program {
namespace {

using namespace std::chrono_literals;

const std::string kImages = QUORVIK_TEST_FIXTURES "/images/";

class StatusItemTest : public DelegateTest {
  protected:
    void SetUp() override {
        DelegateTest::SetUp();
        platform_.headlessStatusBar().setListener(
            [this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        platform_.headlessStatusBar().setListener({});
        DelegateTest::TearDown();
    }
    // Starts a program whose handler doresult returns the record, and applies it.
    void apply(const std::string& record) {
        const std::string source =
            "on doresult(a, b)\nreturn " + record + "\nend doresult\n" + handlers_;
        if (delegate_) {
            writeScript(source);
        } else {
            start(source);
        }
        lines_.clear();
        delegate_->doAppleScriptWithFunction("doResult", {});
        ASSERT_TRUE(log_.empty()) << log_.front();
    }
    platform::headless::HeadlessStatusBar& bar() { return platform_.headlessStatusBar(); }

    std::string handlers_;
    std::vector<std::string> lines_;
};

TEST(StatusItemLength, TextsNumbersAndNothing) {
    const struct {
        std::optional<ScriptValue> value;
        double length;
    } cases[] = {
        {std::nullopt, -1},
        {ScriptValue::ofText("Square"), -2},
        {ScriptValue::ofText("VARIABLE"), -1},
        {ScriptValue::ofText("24"), 24},
        {ScriptValue::ofReal(24.7), 24},
        {ScriptValue::ofText("wide"), 0},
        {ScriptValue::ofList({}), 0},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(menubar::StatusItemSlot::getMenuBarItemLength(example.value ? &*example.value
                                                                              : nullptr),
                  example.length)
            << (example.value ? sourceText(*example.value) : "none");
    }
}

TEST_F(StatusItemTest, TitleAndImageShowTogetherUnlessTheImageHasPriority) {
    apply("{menubaritemlength:\"square\", menubaritemtitle:\"Hi\", menubaritemimage:\"" + kImages +
          "red-32x20.png\", menuitemlist:{\"Open\"}, autoaddquitmenuitem:0, "
          "autoaddversionmenuitem:0, autoaddlaunchonloginmenuitem:0}");
    EXPECT_EQ(lines_, (std::vector<std::string>{
                          "status created square",
                          // 24 points high at most: the bar's height
                          "status image " + kImages + "red-32x20.png 32x20",
                          "status title Hi",
                          "status menu",
                          "menu Open",
                      }));
    apply(
        "{prioritytomenubaritemimage:1, menubaritemimagemaxheight:10, menubaritemtitle:\"Hi\", "
        "menubaritemimage:\"" +
        kImages + "blue-10x40.png\"}");
    EXPECT_EQ(lines_, (std::vector<std::string>{
                          "status removed",
                          "status created variable",
                          "status image " + kImages + "blue-10x40.png 2.5x10",
                          "status menu",
                          "menu Open",
                      }));
}

TEST_F(StatusItemTest, AnEmptyImageRemovesItAndAnUnknownOneChangesNothing) {
    apply("{menubaritemimage:\"" + kImages + "red-32x20.png\"}");
    apply("{menubaritemimage:\"/no/such.png\", menubaritemtitle:\"A\"}");
    EXPECT_EQ(lines_, (std::vector<std::string>{"status title A"}));
    apply("{menubaritemimage:\"\", menubaritemtitle:\"B\"}");
    EXPECT_EQ(lines_, (std::vector<std::string>{"status image none", "status title B"}));
    apply("{menubaritemalternateimage:\"" + kImages +
          "green-64x32.png\", "
          "menubaritemalternateimagemaxwidth:16, menubaritemalternateimagemaxheight:22}");
    EXPECT_EQ(lines_, (std::vector<std::string>{"status alternate-image " + kImages +
                                                "green-64x32.png 16x8"}));
}

TEST_F(StatusItemTest, AfterRemovalAnySettingMakesANewItemAndLengthsChangeOnlyThroughTheirKey) {
    apply("{menubaritemtitle:\"A\", menubaritemlength:30}");
    apply("{menubaritemlength:50, menubaritemtooltip:\"tip\"}");
    EXPECT_EQ(lines_, (std::vector<std::string>{"status tooltip tip"}));
    apply("{menubaritelength:\"square\"}");
    EXPECT_EQ(lines_, (std::vector<std::string>{"status length square"}));
    apply("{removemenubaritem:1, menubaritemtooltip:\"again\"}");
    EXPECT_EQ(lines_, (std::vector<std::string>{"status removed", "status created variable",
                                                "status tooltip again"}));
    EXPECT_EQ(sourceText(*delegate_->currentAppInfoDic().find("menuBarItemVisible")), "1");
    apply("{removemenubaritem:1}");
    EXPECT_EQ(sourceText(*delegate_->currentAppInfoDic().find("menuBarItemVisible")), "0");
    apply("{menubaritelength:10}");  // no item: nothing
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StatusItemTest, ChoosingAnItemRunsTheSelectHandlerWithItsTitleAndTag) {
    handlers_ = R"(
on doselectmenuitem(title, tag, a, b)
    return {menubaritemtitle:title & " " & tag}
end doselectmenuitem
on dorightclickmenubaritem(a, b)
    return {menubaritemtooltip:"right"}
end dorightclickmenubaritem)";
    apply(R"({menuitemlist:{"Open", "---tag 3", "---submenu", "Inner", "---end submenu", "Plain"},
autoaddquitmenuitem:0, autoaddversionmenuitem:0, autoaddlaunchonloginmenuitem:0})");
    lines_.clear();
    bar().click();
    bar().choose("Plain");
    bar().click();
    bar().choose("Inner");
    bar().rightClick();
    EXPECT_EQ(lines_, (std::vector<std::string>{
                          "menu-open",
                          "menu Open [tag 3]",
                          "menu   Inner",
                          "menu Plain",
                          "menu-closed",
                          "menu-chosen Plain",
                          "status title Plain 0",
                          "menu-open",
                          "menu Open [tag 3]",
                          "menu   Inner",
                          "menu Plain",
                          "menu-closed",
                          "menu-chosen Inner",
                          "status title Inner 0",
                          "status tooltip right",
                      }));
    EXPECT_EQ(bar().shownMenu(), nullptr);  // a right click shows no menu
}

TEST_F(StatusItemTest, TheSameDescriptionGivesTheSameMenuWithItsFirstAutomaticItems) {
    apply(R"({autoaddquitmenuitemmenutype:{"ContextMenu"}, autoaddversionmenuitem:0,
autoaddlaunchonloginmenuitem:0, contextmenuitemlist:{"A", "---contextMenuPositionX center",
"---contextMenuPositionY 50"}})");
    EXPECT_TRUE(platform_.mainLoop().iterateUntil([&] { return bar().shownMenu() != nullptr; }));
    const platform::MenuPointer contextMenu = bar().shownMenu();
    bar().closeMenu();
    // The main screen is 1920 x 1080; the pointer is on it at (0, 0).
    EXPECT_EQ(lines_[0], "context-menu 768 50");
    apply(
        R"({menuitemlist:{"A", "---contextMenuPositionX center", "---contextMenuPositionY 50"}})");
    ASSERT_NE(delegate_->statusItem(), nullptr);
    EXPECT_EQ(delegate_->statusItem()->menu(), contextMenu);  // Quit was chosen for a context menu
    EXPECT_EQ(lines_, (std::vector<std::string>{"status created variable", "status menu", "menu A",
                                                "menu ---", "menu Quit [quit]"}));
}

TEST_F(StatusItemTest, ClicksRunTheirHandlersOnlyWhileTheirEventsAreOn) {
    handlers_ = R"(
on doclickmenubaritem(a, b)
    return {menubaritemtitle:"clicked"}
end doclickmenubaritem)";
    apply("{menubaritemtitle:\"x\"}");
    lines_.clear();
    bar().click();
    bar().doubleClick();  // no handler: switched off quietly
    bar().doubleClick();
    EXPECT_EQ(lines_, (std::vector<std::string>{"status title clicked"}));
    EXPECT_TRUE(delegate_->switchboard().isEventDisabled("doubleclickmenubaritem"));
    apply("{eventlist:{\"quit\"}}");
    bar().click();
    EXPECT_TRUE(lines_.empty());
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(StatusItemTest, APopUpMenuShowsAtOnce) {
    apply(R"({popupmenuitemlist:{"One", "---state mixed"}, autoaddquitmenuitem:0,
autoaddversionmenuitem:0, autoaddlaunchonloginmenuitem:0})");
    EXPECT_EQ(lines_,
              (std::vector<std::string>{"status created variable", "popup", "menu One [mixed]"}));
    apply("{popupmenuitemlist:{}}");
    EXPECT_TRUE(lines_.empty());
}

}  // namespace
}  // namespace quorvik::program
