#include "webview/window_record.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace quorvik::webview {
namespace {

using platform::Rect;

using Field = std::pair<std::string, ScriptValue>;

ScriptValue text(std::string value) {
    return ScriptValue::ofText(std::move(value));
}
ScriptValue integer(int32_t value) {
    return ScriptValue::ofInteger(value);
}

ScriptRecord recordOf(std::initializer_list<Field> fields) {
    ScriptRecord record;
    for (const Field& field : fields)
        record.set(field.first, field.second);
    return record;
}

// A 1000-pixel-high main screen, a 30-pixel title bar, the pointer at (100, 200).
WindowContext newWindow() {
    WindowContext context;
    context.windowExists = false;
    context.currentFrame = {0, 0, 200, 100};
    context.titleBarHeight = 30;
    context.mainScreenHeight = 1000;
    context.mouse = {100, 200};
    context.homeFolder = "/home/ann";
    return context;
}

WindowContext existingWindow() {
    WindowContext context = newWindow();
    context.windowExists = true;
    context.currentFrame = {10, 20, 300, 200};
    return context;
}

TEST(WindowRecord, ARecordWithoutANameChangesNothing) {
    for (const ScriptRecord& record :
         {recordOf({{"visible", integer(1)}}), recordOf({{"name", text("")}}),
          recordOf({{"name", integer(3)}, {"visible", integer(1)}})}) {
        const WindowChanges changes = readWindowRecord(record, newWindow());
        EXPECT_EQ(changes.action, WindowAction::None) << testing::PrintToString(record);
        EXPECT_FALSE(changes.createWindow);
        EXPECT_FALSE(changes.visible);
    }
}

TEST(WindowRecord, DeleteReadsNothingElse) {
    const WindowChanges changes = readWindowRecord(recordOf({{"Name", text("w")},
                                                             {"DELETE", text("1")},
                                                             {"visible", integer(1)},
                                                             {"title", text("t")}}),
                                                   existingWindow());
    EXPECT_EQ(changes.action, WindowAction::Delete);
    EXPECT_EQ(changes.name, "w");
    EXPECT_FALSE(changes.visible);
    EXPECT_FALSE(changes.title);

    // A delete flag of 0 is no delete.
    const WindowChanges kept =
        readWindowRecord(recordOf({{"name", text("w")}, {"delete", text("no")}}), existingWindow());
    EXPECT_EQ(kept.action, WindowAction::Update);
}

TEST(WindowRecord, ANewWindowGetsItsDefaultsAndStaysHidden) {
    const WindowChanges changes = readWindowRecord(recordOf({{"name", text("w")}}), newWindow());
    EXPECT_EQ(changes.action, WindowAction::Update);
    EXPECT_TRUE(changes.createWindow);
    EXPECT_EQ(changes.styleMask, 0x1bu);
    EXPECT_EQ(changes.level, 9);
    EXPECT_EQ(changes.hidesOnDeactivate, false);
    EXPECT_EQ(changes.canHide, false);
    EXPECT_FALSE(changes.visible);
    EXPECT_FALSE(changes.activate);
    EXPECT_FALSE(changes.opaque);
    EXPECT_FALSE(changes.content);
}

TEST(WindowRecord, AnExistingWindowKeepsWhatTheRecordDoesNotName) {
    const WindowChanges changes = readWindowRecord(
        recordOf({{"name", text("w")}, {"levelplus", integer(3)}, {"stylelist", text("hud")}}),
        existingWindow());
    EXPECT_FALSE(changes.createWindow);
    EXPECT_FALSE(changes.styleMask);
    EXPECT_FALSE(changes.level);
    EXPECT_FALSE(changes.hidesOnDeactivate);
    EXPECT_FALSE(changes.canHide);
    EXPECT_FALSE(changes.frame);
    EXPECT_FALSE(changes.frameAutosaveName);
}

TEST(WindowRecord, LevelOfANewWindow) {
    struct Row {
        const char* description;
        ScriptRecord record;
        std::optional<int32_t> level;
    };
    const Row rows[] = {
        {"levelplus without level", recordOf({{"name", text("w")}, {"levelplus", integer(4)}}), 9},
        {"named level raised",
         recordOf({{"name", text("w")}, {"level", text("Normal")}, {"levelplus", integer(1)}}), 5},
        {"a number is not raised",
         recordOf({{"name", text("w")}, {"level", integer(3)}, {"levelplus", integer(10)}}), 3},
        {"an unknown name leaves the level", recordOf({{"name", text("w")}, {"level", text("x")}}),
         std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(readWindowRecord(row.record, newWindow()).level, row.level) << row.description;
}

TEST(WindowRecord, FlagsReadTheirIntegerAndFallBackToTheirOtherKey) {
    struct Row {
        const char* description;
        ScriptRecord record;
        std::optional<bool> shadow;
        std::optional<bool> ignoresMouseEvents;
    };
    const Row rows[] = {
        {"numbers", recordOf({{"hasshadow", integer(2)}, {"ignoresmouseevents", integer(0)}}), true,
         false},
        {"texts by their leading integer",
         recordOf({{"HasShadow", text("1 please")}, {"ignoresmouseevents", text("yes")}}), true,
         false},
        {"a real's integer part", recordOf({{"hasshadow", ScriptValue::ofReal(0.9)}}), false,
         std::nullopt},
        {"shadow when hasshadow is absent", recordOf({{"shadow", integer(1)}}), true, std::nullopt},
        {"hasshadow wins", recordOf({{"shadow", integer(1)}, {"hasshadow", integer(0)}}), false,
         std::nullopt},
        {"a list is no flag", recordOf({{"hasshadow", ScriptValue::ofList({})}}), std::nullopt,
         std::nullopt},
    };
    for (const Row& row : rows) {
        ScriptRecord record = row.record;
        record.set("name", text("w"));
        const WindowChanges changes = readWindowRecord(record, existingWindow());
        EXPECT_EQ(changes.hasShadow, row.shadow) << row.description;
        EXPECT_EQ(changes.ignoresMouseEvents, row.ignoresMouseEvents) << row.description;
    }
}

TEST(WindowRecord, OpacityFollowsAlphaThenOpaqueThenDrawsBackground) {
    struct Row {
        const char* description;
        ScriptRecord record;
        std::optional<double> alpha;
        std::optional<bool> opaque;
        std::optional<bool> drawsBackground;
    };
    const Row rows[] = {
        {"alphavalue below 1", recordOf({{"alphavalue", ScriptValue::ofReal(0.5)}}), 0.5, false,
         std::nullopt},
        {"a later opaque",
         recordOf({{"alphavalue", ScriptValue::ofReal(0.5)}, {"opaque", integer(1)}}), 0.5, true,
         std::nullopt},
        {"alpha of 1 leaves opacity", recordOf({{"alpha", integer(1)}}), 1.0, std::nullopt,
         std::nullopt},
        {"alpha wins over alphavalue",
         recordOf({{"alphavalue", ScriptValue::ofReal(0.5)}, {"alpha", text("0.25")}}), 0.25, false,
         std::nullopt},
        {"drawsbackground 0 after opaque 1",
         recordOf({{"drawsbackground", integer(0)}, {"opaque", integer(1)}}), std::nullopt, false,
         false},
        {"drawsbackground 1 after alpha",
         recordOf({{"alpha", ScriptValue::ofReal(0.5)}, {"drawsbackground", integer(1)}}), 0.5,
         true, true},
    };
    for (const Row& row : rows) {
        ScriptRecord record = row.record;
        record.set("name", text("w"));
        const WindowChanges changes = readWindowRecord(record, existingWindow());
        EXPECT_EQ(changes.alpha, row.alpha) << row.description;
        EXPECT_EQ(changes.opaque, row.opaque) << row.description;
        EXPECT_EQ(changes.drawsBackground, row.drawsBackground) << row.description;
    }
}

TEST(WindowRecord, FramesOfNewWindows) {
    struct Row {
        const char* description;
        ScriptRecord record;
        double mouseX;
        double mouseY;
        Rect frame;
    };
    // The default top edge is the top of the 1000-pixel screen: bottom 1000 - 480 = 520.
    const Row rows[] = {
        {"left edge clamped at 0", recordOf({}), 100, 200, {0, 0, 640, 480}},
        {"left edge 320 left of the pointer", recordOf({}), 1000, 200, {680, 0, 640, 480}},
        {"centred on the pointer",
         recordOf({{"initialx", text("Cursor")}, {"initialwidth", integer(300)}}),
         1000,
         200,
         {850, 0, 300, 480}},
        {"centred, clamped at 0",
         recordOf({{"initialx", text("mouse")}}),
         100,
         200,
         {0, 0, 640, 480}},
        {"left edge at the pointer",
         recordOf({{"initialx", text("cursor left")}}),
         1000,
         200,
         {1000, 0, 640, 480}},
        {"an unknown word is the default",
         recordOf({{"initialx", text("left")}}),
         1000,
         200,
         {680, 0, 640, 480}},
        {"a number", recordOf({{"initialx", integer(-40)}}), 1000, 200, {-40, 0, 640, 480}},
        {"top edge at 0", recordOf({{"initialy", integer(0)}}), 100, 200, {0, 0, 640, 480}},
        // initialheight is the content's: the frame is 30 higher. The default bottom edge
        // stays at 520, so the top edge comes down to 1000 - 520 - 230.
        {"content height",
         recordOf({{"initialheight", integer(200)}}),
         100,
         200,
         {0, 250, 640, 230}},
        {"top edge from the top",
         recordOf({{"initialheight", integer(200)}, {"initialy", integer(100)}}),
         100,
         200,
         {0, 100, 640, 230}},
        {"a number as text is the default",
         recordOf({{"initialheight", integer(200)}, {"initialy", text("100")}}),
         100,
         200,
         {0, 250, 640, 230}},
        {"top edge at the pointer",
         recordOf({{"initialy", text("CURSOR")}}),
         100,
         200,
         {0, 200, 640, 480}},
        {"bottom edge kept on the screen",
         recordOf({{"initialy", text("mouse")}}),
         100,
         900,
         {0, 520, 640, 480}},
        {"width and height over the initial ones",
         recordOf(
             {{"initialwidth", integer(300)}, {"width", integer(500)}, {"height", integer(100)}}),
         100,
         200,
         {0, 350, 500, 130}},
    };
    for (const Row& row : rows) {
        ScriptRecord record = row.record;
        record.set("name", text("w"));
        WindowContext context = newWindow();
        context.mouse = {row.mouseX, row.mouseY};
        EXPECT_EQ(readWindowRecord(record, context).frame, row.frame) << row.description;
    }
}

TEST(WindowRecord, FramesOfExistingWindows) {
    struct Row {
        const char* description;
        ScriptRecord record;
        std::optional<Rect> frame;
    };
    // The window is at (10, 20), 300 by 200: its bottom edge is 780 above the screen's.
    const Row rows[] = {
        {"no keys", recordOf({}), std::nullopt},
        {"initial keys are ignored",
         recordOf(
             {{"initialwidth", integer(50)}, {"initialx", integer(5)}, {"initialy", integer(5)}}),
         std::nullopt},
        {"the same width", recordOf({{"width", integer(300)}}), std::nullopt},
        {"width", recordOf({{"width", integer(500)}}), Rect{10, 20, 500, 200}},
        // The bottom edge stays where it was, so the top edge moves.
        {"height", recordOf({{"height", integer(100)}}), Rect{10, 90, 300, 130}},
        {"an unknown word keeps the place", recordOf({{"x", text("left")}, {"y", text("top")}}),
         std::nullopt},
        {"a number as text keeps the place", recordOf({{"y", text("5")}}), std::nullopt},
        {"x and y", recordOf({{"x", integer(0)}, {"y", integer(0)}}), Rect{0, 0, 300, 200}},
        {"centred with the new width", recordOf({{"width", integer(100)}, {"x", text("cursor")}}),
         Rect{50, 20, 100, 200}},
        {"top edge at the pointer", recordOf({{"y", text("mouse")}}), Rect{10, 200, 300, 200}},
    };
    for (const Row& row : rows) {
        ScriptRecord record = row.record;
        record.set("name", text("w"));
        EXPECT_EQ(readWindowRecord(record, existingWindow()).frame, row.frame) << row.description;
    }
}

TEST(WindowRecord, SavedFramesAreRestoredAndAutosaved) {
    const std::map<std::string, Rect> saved{{"w", {100, 100, 400, 300}}, {"other", {5, 5, 50, 50}}};
    WindowContext context = newWindow();
    context.savedFrame = [&saved](const std::string& name) -> std::optional<Rect> {
        const auto found = saved.find(name);
        return found == saved.end() ? std::nullopt : std::optional<Rect>(found->second);
    };

    // The program's setting: under the window's name, whatever the record says. A restored
    // new window gets no default frame, but the record's own keys still apply.
    context.autosaveFramesByWindowName = true;
    WindowChanges changes = readWindowRecord(recordOf({{"name", text("w")},
                                                       {"frameusingname", text("other")},
                                                       {"frameautosavename", text("other")},
                                                       {"initialx", integer(0)}}),
                                             context);
    EXPECT_EQ(changes.restoredFrame, (Rect{100, 100, 400, 300}));
    EXPECT_EQ(changes.frameAutosaveName, "w");
    EXPECT_FALSE(changes.frame);
    changes = readWindowRecord(recordOf({{"name", text("w")}, {"width", integer(410)}}), context);
    EXPECT_EQ(changes.frame, (Rect{100, 100, 410, 300}));

    // Without it, the names the record gives.
    context.autosaveFramesByWindowName = false;
    changes = readWindowRecord(recordOf({{"name", text("w")},
                                         {"frameusingname", text("other")},
                                         {"frameautosavename", text("third")}}),
                               context);
    EXPECT_EQ(changes.restoredFrame, (Rect{5, 5, 50, 50}));
    EXPECT_EQ(changes.frameAutosaveName, "third");
    EXPECT_FALSE(changes.frame);

    // Nothing saved under the name: the new window's default frame.
    changes = readWindowRecord(recordOf({{"name", text("w")}, {"frameusingname", text("none")}}),
                               context);
    EXPECT_FALSE(changes.restoredFrame);
    EXPECT_EQ(changes.frame, (Rect{0, 0, 640, 480}));
}

TEST(WindowRecord, ContentIsTheUrlOrElseTheHtml) {
    struct Row {
        const char* description;
        ScriptRecord record;
        std::optional<ContentLoad> content;
    };
    const Row rows[] = {
        {"url wins over html",
         recordOf({{"html", text("<p>x</p>")}, {"url", text("https://example.com/")}}),
         LoadUrl{"https://example.com/"}},
        {"a path in the home folder", recordOf({{"url", text("~/page.html")}}),
         LoadUrl{"file:///home/ann/page.html"}},
        {"an unparsable url falls back to html",
         recordOf({{"url", text("page.html")}, {"html", text("<p>x</p>")}}),
         LoadHtml{"<p>x</p>", std::nullopt}},
        {"an unparsable url alone", recordOf({{"url", text("page.html")}}), std::nullopt},
        {"html with a base url",
         recordOf({{"html", text("<p>x</p>")}, {"baseurl", text("/srv/site/")}}),
         LoadHtml{"<p>x</p>", "file:///srv/site/"}},
        {"an unparsable base url",
         recordOf({{"html", text("<p>x</p>")}, {"baseurl", text("site")}}),
         LoadHtml{"<p>x</p>", std::nullopt}},
        {"a url that is not text", recordOf({{"url", integer(1)}}), std::nullopt},
    };
    for (const Row& row : rows) {
        ScriptRecord record = row.record;
        record.set("name", text("w"));
        EXPECT_EQ(readWindowRecord(record, existingWindow()).content, row.content)
            << row.description;
    }
}

TEST(WindowRecord, TextsScriptsAndVisibility) {
    const WindowChanges changes =
        readWindowRecord(recordOf({{"name", text("w")},
                                   {"Title", text("Hello")},
                                   {"representedfilename", text("/tmp/f")},
                                   {"representedurl", integer(1)},
                                   {"onloadjavascript", text("init()")},
                                   {"onloadjavascriptdelay", text("0.5s")},
                                   {"javascripthandler", text("handle")},
                                   {"javascript", text("go()")},
                                   {"visible", integer(0)},
                                   {"activate", integer(1)}}),
                         newWindow());
    EXPECT_EQ(changes.title, "Hello");
    EXPECT_EQ(changes.representedFilename, "/tmp/f");
    EXPECT_FALSE(changes.representedUrl);
    EXPECT_EQ(changes.onLoadJavaScript, "init()");
    EXPECT_EQ(changes.onLoadJavaScriptDelay, 0.5);
    EXPECT_EQ(changes.javaScriptHandler, "handle");
    EXPECT_EQ(changes.javaScript, "go()");
    EXPECT_EQ(changes.visible, false);
    EXPECT_TRUE(changes.activate);
}

}  // namespace
}  // namespace quorvik::webview
