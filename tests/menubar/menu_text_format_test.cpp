#include "menubar/menu_text_format.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::menubar {
namespace {

using platform::Image;
using platform::ImagePointer;
using platform::Menu;
using platform::MenuItem;

ImagePointer picture(int width, int height, const std::string& source) {
    return std::make_shared<Image>(width, height, std::vector<uint8_t>(size_t(width * height * 4)),
                                   source);
}

// Pictures for given paths, URLs and applications, and a record of what was asked for.
class FakeImageLoader : public platform::ImageLoader {
  public:
    std::map<std::string, ImagePointer> files, urls, iconsByPath;
    std::map<std::string, std::string> applicationPaths;
    std::vector<std::string> requests;  // "file PATH", "url URL", "app NAME", "icon PATH"

    ImagePointer loadFile(const std::string& path) override {
        requests.push_back("file " + path);
        return found(files, path);
    }
    ImagePointer loadURL(const std::string& url) override {
        requests.push_back("url " + url);
        return found(urls, url);
    }
    std::optional<std::string> applicationPath(const std::string& name) override {
        requests.push_back("app " + name);
        const auto path = applicationPaths.find(name);
        if (path == applicationPaths.end()) return std::nullopt;
        return path->second;
    }
    ImagePointer iconForFile(const std::string& path) override {
        requests.push_back("icon " + path);
        return found(iconsByPath, path);
    }

  private:
    static ImagePointer found(const std::map<std::string, ImagePointer>& pictures,
                              const std::string& key) {
        const auto entry = pictures.find(key);
        return entry == pictures.end() ? nullptr : entry->second;
    }
};

// Line ends and other control characters written as \n, \x0b..., so that every item stays
// on one line of the dump.
std::string visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (uint8_t(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", unsigned(uint8_t(c)));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

std::string number(double value) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// One line per entry: "TITLE [tag 5, on, disabled, image 16x10 SOURCE, html «plain» base
// URL]", "---" for a separator, two blanks of indent per submenu level, "(empty submenu)"
// for a submenu without entries. An item whose action is not SelectMenu says so.
void dumpInto(const Menu& menu, const std::string& indent, std::string& out) {
    for (const platform::MenuEntry& entry : menu.entries) {
        const MenuItem* item = std::get_if<MenuItem>(&entry);
        if (!item) {
            out += indent + "---\n";
            continue;
        }
        std::vector<std::string> notes;
        if (item->tag != 0) notes.push_back("tag " + std::to_string(item->tag));
        if (item->state == platform::MenuItemState::On) notes.push_back("on");
        if (item->state == platform::MenuItemState::Mixed) notes.push_back("mixed");
        if (!item->enabled) notes.push_back("disabled");
        if (item->image)
            notes.push_back("image " + number(item->image->width()) + "x" +
                            number(item->image->height()) + " " + item->image->source());
        if (item->styledTitle) {
            std::string html = "html «" + visible(item->styledTitle->plainText) + "» from «" +
                               visible(item->styledTitle->html) + "»";
            if (item->styledTitle->baseURL) html += " base " + *item->styledTitle->baseURL;
            notes.push_back(html);
        }
        if (item->action != platform::MenuAction::SelectMenu) notes.push_back("other action");
        std::string line = indent + visible(item->title);
        for (size_t i = 0; i < notes.size(); ++i)
            line += (i == 0 ? " [" : ", ") + notes[i];
        out += line + (notes.empty() ? "\n" : "]\n");
        if (item->submenu) {
            if (item->submenu->entries.empty()) out += indent + "  (empty submenu)\n";
            dumpInto(*item->submenu, indent + "  ", out);
        }
    }
}

std::string dump(const Menu& menu) {
    std::string out;
    dumpInto(menu, "", out);
    return out;
}

ScriptList texts(const std::vector<std::string>& elements) {
    ScriptList list;
    for (const std::string& element : elements)
        list.push_back(ScriptValue::ofText(element));
    return list;
}

// A description and the dump of the menu it makes.
struct Row {
    const char* name;
    std::vector<std::string> description;
    const char* expected;
};

class MenuTextFormat : public ::testing::Test {
  protected:
    std::string buildValues(const ScriptList& description) {
        MenuBuildContext context{contextMenuX, contextMenuY, namedImages, loader, "/home/ann"};
        const platform::MenuPointer menu = menuWithArray(description, context);
        return menu ? dump(*menu) : "(no menu)";
    }
    std::string build(const std::vector<std::string>& elements) {
        return buildValues(texts(elements));
    }

    void expectRows(const std::vector<Row>& rows) {
        for (const Row& row : rows)
            EXPECT_EQ(build(row.description), row.expected) << "row: " << row.name;
    }

    std::string contextMenuX = "stale x", contextMenuY = "stale y";
    std::map<std::string, ImagePointer> namedImages;
    FakeImageLoader loader;
};

TEST_F(MenuTextFormat, ItemsAndTheDirectivesOnTheLastItem) {
    const std::vector<Row> rows = {
        {"empty description", {}, ""},
        {"titles in order", {"Open", "Close"}, "Open\nClose\n"},
        {"directives apply to the item before them",
         {"Open", "---tag 5", "---state on", "---disable"},
         "Open [tag 5, on, disabled]\n"},
        {"a directive before any item does nothing",
         {"---tag 5", "---state on", "---disable", "---html <b>x</b>", "Open"},
         "Open\n"},
        {"only the last item is changed", {"A", "B", "---tag 2"}, "A\nB [tag 2]\n"},
        {"a later tag replaces an earlier one", {"A", "---tag 7", "---tag 9"}, "A [tag 9]\n"},
        {"the tag is the leading integer", {"A", "---tag  -12abc"}, "A [tag -12]\n"},
        {"a tag without digits is 0", {"A", "---tag 7", "---tag abc"}, "A\n"},
        {"a separator never becomes the last item",
         {"A", "---separatorItem", "---disable"},
         "A [disabled]\n---\n"},
        {"separators with nothing before them",
         {"---separatorItem", "---separatorItem"},
         "---\n---\n"},
        {"---separatorItem with more after it", {"---separatorItems"}, "---\n"},
        {"---disabled disables", {"A", "---disabled"}, "A [disabled]\n"},
        {"---title makes a directive a title", {"---title ---tag 5"}, "---tag 5\n"},
        {"---title spans lines", {"---title a\nb\r\nc"}, "a\\nb\\r\\nc\n"},
        {"---title with nothing after the blank is a title as written",
         {"---title "},
         "---title \n"},
        {"other case is a title", {"---Submenu", "---Disable"}, "---Submenu\n---Disable\n"},
        {"a blank before the hyphens is a title", {" ---disable"}, " ---disable\n"},
        {"two hyphens are a title", {"--disable"}, "--disable\n"},
        {"a directive with nothing after its blank is a title",
         {"A", "---tag ", "---state "},
         "A\n---tag \n---state \n"},
        {"a directive without its value is a title",
         {"---tag", "---fontSize"},
         "---tag\n---fontSize\n"},
        {"misspelt directives are titles",
         {"---seperatorItem", "---sub menu"},
         "---seperatorItem\n---sub menu\n"},
        {"---fontSize is read and changes nothing", {"A", "---fontSize 20", "B"}, "A\nB\n"},
        {"a title keeps its line breaks", {"two\nlines"}, "two\\nlines\n"},
        {"a capture ends at the line break", {"A", "---tag 5\nmore"}, "A [tag 5]\n"},
        {"a capture must not start with a line break", {"---tag \n5"}, "---tag \\n5\n"},
        {"the vertical tab ends a line",
         {"A",
          "---tag 6\x0b"
          "7"},
         "A [tag 6]\n"},
        {"U+2028 ends a line",
         {"A",
          "---tag 6\u2028"
          "7"},
         "A [tag 6]\n"},
        {"an empty text is an item without title", {""}, "\n"},
        {"a title that is not UTF-8 keeps its bytes",
         {"\xff\xfe", "---title \xc3("},
         "\xff\xfe\n\xc3(\n"},
    };
    expectRows(rows);
}

TEST_F(MenuTextFormat, States) {
    const std::vector<Row> rows = {
        {"on", {"A", "---state on"}, "A [on]\n"},
        {"1", {"A", "---state 1"}, "A [on]\n"},
        {"true", {"A", "---state true"}, "A [on]\n"},
        {"mixed", {"A", "---state mixed"}, "A [mixed]\n"},
        {"-1", {"A", "---state -1"}, "A [mixed]\n"},
        {"off after on leaves it on", {"A", "---state on", "---state off"}, "A [on]\n"},
        {"0 and false after mixed leave it mixed",
         {"A", "---state mixed", "---state 0", "---state false"},
         "A [mixed]\n"},
        {"mixed after on", {"A", "---state on", "---state mixed"}, "A [mixed]\n"},
        {"the state is compared exactly",
         {"A", "---state ON", "---state on ", "---state 01"},
         "A\n"},
        {"the state ends at the line break", {"A", "---state on\nx"}, "A [on]\n"},
    };
    expectRows(rows);
}

TEST_F(MenuTextFormat, Submenus) {
    const std::vector<Row> rows = {
        {"a submenu under the last item",
         {"Parent", "---submenu", "Child", "---end submenu", "Next"},
         "Parent\n  Child\nNext\n"},
        {"after the end the last item is the one made last inside",
         {"Parent", "---submenu", "Child", "---end submenu", "---state on"},
         "Parent\n  Child [on]\n"},
        {"a submenu with nothing before it hangs nowhere",
         {"---submenu", "X", "---end submenu", "Y"},
         "Y\n"},
        {"an extra end is ignored", {"A", "---end submenu", "B"}, "A\nB\n"},
        {"an end without a blank is a title", {"A", "---endsubmenu"}, "A\n---endsubmenu\n"},
        {"---submenus opens a submenu", {"A", "---submenus", "B"}, "A\n  B\n"},
        {"a submenu left open ends with the description",
         {"A", "---submenu", "B", "C"},
         "A\n  B\n  C\n"},
        {"an empty submenu",
         {"A", "---submenu", "---end submenu", "B"},
         "A\n  (empty submenu)\nB\n"},
        {"nested submenus",
         {"A", "---submenu", "B", "---submenu", "C", "---end submenu", "D", "---end submenu", "E"},
         "A\n  B\n    C\n  D\nE\n"},
        {"separators go into the innermost open menu",
         {"A", "---submenu", "B", "---separatorItem", "---end submenu", "---separatorItem"},
         "A\n  B\n  ---\n---\n"},
        {"a submenu opened after an end hangs under the item made last inside",
         {"P", "---submenu", "C", "---end submenu", "---submenu", "D", "---end submenu", "E"},
         "P\n  C\n    D\nE\n"},
        {"a second submenu on the same item replaces the first",
         {"A", "---submenu", "---end submenu", "---submenu", "X"},
         "A\n  X\n"},
        {"items after a submenu that hangs nowhere go nowhere until its end",
         {"---submenu", "X", "---submenu", "Y", "---end submenu", "Z", "---end submenu", "W"},
         "W\n"},
    };
    expectRows(rows);
}

// The number of lines of a dump and the indent of the deepest, in levels.
std::pair<size_t, size_t> linesAndDepth(const std::string& dumped) {
    size_t lines = 0, depth = 0, blanks = 0;
    bool atLineStart = true;
    for (char c : dumped) {
        if (c == '\n') {
            ++lines;
            depth = std::max(depth, blanks / 2);
            blanks = 0;
            atLineStart = true;
        } else if (c == ' ' && atLineStart) {
            ++blanks;
        } else {
            atLineStart = false;
        }
    }
    return {lines, depth};
}

TEST_F(MenuTextFormat, SubmenusHangAtMostAHundredLevelsDeep) {
    for (const size_t levels : {99u, 100u, 101u, 5000u}) {
        std::vector<std::string> nested;
        for (size_t i = 0; i < levels; ++i) {
            nested.push_back("L");
            nested.push_back("---submenu");
        }
        nested.push_back("deepest");
        const auto [lines, depth] = linesAndDepth(build(nested));
        EXPECT_EQ(lines, std::min<size_t>(levels + 1, 101)) << levels << " levels";
        EXPECT_EQ(depth, std::min<size_t>(levels, 100)) << levels << " levels";
    }
    // Ending each submenu and opening the next under the item made last inside it also
    // nests deeper with every round.
    std::vector<std::string> rounds = {"L"};
    for (int i = 0; i < 5000; ++i) {
        rounds.insert(rounds.end(), {"---submenu", "L", "---end submenu"});
    }
    const auto [lines, depth] = linesAndDepth(build(rounds));
    EXPECT_EQ(lines, 101u);
    EXPECT_EQ(depth, 100u);
}

TEST_F(MenuTextFormat, ElementsThatAreNotTextAreReadByTheirDescription) {
    const ScriptList description{
        ScriptValue::ofInteger(5), ScriptValue::ofText("---tag 3"),
        ScriptValue::ofList({ScriptValue::ofInteger(1), ScriptValue::ofText("a")})};
    EXPECT_EQ(buildValues(description), "5 [tag 3]\n{1, \"a\"}\n");
}

TEST_F(MenuTextFormat, ContextMenuPositionsAreSetAndClearedByEachBuild) {
    EXPECT_EQ(build({"A"}), "A\n");
    EXPECT_EQ(contextMenuX, "");
    EXPECT_EQ(contextMenuY, "");

    EXPECT_EQ(build({"---contextMenuPositionX 10", "A", "---contextMenuPositionY -20.5\nrest"}),
              "A\n");
    EXPECT_EQ(contextMenuX, "10");
    EXPECT_EQ(contextMenuY, "-20.5");

    // The next build clears them, and the last line of each counts.
    EXPECT_EQ(build({"---contextMenuPositionX 1", "---contextMenuPositionX 2"}), "");
    EXPECT_EQ(contextMenuX, "2");
    EXPECT_EQ(contextMenuY, "");

    // Written exactly, with nothing after the blank, it is a title.
    EXPECT_EQ(build({"---contextMenuPositionX ", "---contextmenupositionx 5"}),
              "---contextMenuPositionX \n---contextmenupositionx 5\n");
    EXPECT_EQ(contextMenuX, "");
}

TEST_F(MenuTextFormat, HtmlTitlesKeepTheirPlainTitleAndTakeTheBaseUrlGivenBefore) {
    EXPECT_EQ(build({"A", "---html <b>Hi</b> &amp; you"}),
              "A [html «Hi & you» from «<b>Hi</b> &amp; you»]\n");
    EXPECT_EQ(build({"---baseURL http://example.org/x/", "A", "---html <i>it</i>"}),
              "A [html «it» from «<i>it</i>» base http://example.org/x/]\n");
    // The base URL holds for later lines only, across submenus, until the next one.
    EXPECT_EQ(
        build({"A", "---html <u>a</u>", "---baseURL http://one/", "B", "---submenu", "C",
               "---html c", "---baseURL http://two/\nnot this", "---end submenu", "---html d"}),
        "A [html «a» from «<u>a</u>»]\n"
        "B\n"
        "  C [html «d» from «d» base http://two/]\n");
    // The HTML may span lines, up to a line terminator other than \n and \r.
    EXPECT_EQ(build({"A", "---html <p>one</p>\r\n<p>two</p>\fgone"}),
              "A [html «one\\ntwo» from «<p>one</p>\\r\\n<p>two</p>»]\n");
    EXPECT_EQ(build({"A", "---html x\u2029y", "B", "---html p\xc2\x85q"}),
              "A [html «x» from «x»]\nB [html «p» from «p»]\n");
    EXPECT_EQ(build({"A", "---html "}), "A\n---html \n");
}

class MenuTextFormatImages : public MenuTextFormat {
  protected:
    void SetUp() override {
        loader.files["/pics/wide.png"] = picture(32, 20, "wide");
        loader.files["/pics/tall.png"] = picture(10, 40, "tall");
        loader.files["/pics/small.png"] = picture(8, 6, "small");
        loader.files["/home/ann/x.png"] = picture(12, 12, "home");
        loader.urls["http://example.org/a.png"] = picture(20, 20, "http");
        loader.urls["https://example.org/b.png"] = picture(21, 21, "https");
        loader.urls["file:///pics/c.png"] = picture(22, 22, "file-url");
        loader.applicationPaths["Files"] = "/usr/share/applications/files.desktop";
        loader.iconsByPath["/usr/share/applications/files.desktop"] = picture(64, 64, "icon");
        namedImages["qvik:a"] = picture(48, 24, "named");
    }
};

TEST_F(MenuTextFormatImages, MaximaShrinkLaterPicturesAcrossSubmenus) {
    EXPECT_EQ(build({"A", "---image /pics/wide.png", "---imageMaxWidth 16", "B",
                     "---image /pics/wide.png", "---submenu", "C", "---imageMaxHeight 16",
                     "---image /pics/tall.png", "---end submenu", "D", "---image /pics/small.png"}),
              "A [image 32x20 wide]\n"
              "B [image 16x10 wide]\n"
              "  C [image 4x16 tall]\n"
              "D [image 8x6 small]\n");
    // The loader's pictures keep their sizes: the menu sized copies.
    EXPECT_EQ(loader.files["/pics/wide.png"]->width(), 32);
    EXPECT_EQ(loader.files["/pics/tall.png"]->height(), 40);
}

TEST_F(MenuTextFormatImages, MaximaOfZeroOrLessAndMaximaAfterThePictureSetNoLimit) {
    EXPECT_EQ(build({"---imageMaxWidth 16", "---imageMaxWidth 0", "---imageMaxHeight -5", "A",
                     "---image /pics/wide.png", "---imageMaxWidth 4"}),
              "A [image 32x20 wide]\n");
    EXPECT_EQ(build({"---imageMaxWidth 16abc", "A", "---image /pics/wide.png"}),
              "A [image 16x10 wide]\n");
    // Each build starts without limits.
    EXPECT_EQ(build({"A", "---image /pics/wide.png"}), "A [image 32x20 wide]\n");
}

TEST_F(MenuTextFormatImages, EachKindOfReferenceGoesToItsSource) {
    struct ImageRow {
        const char* line;
        const char* expected;
        std::vector<std::string> requests;
    };
    const ImageRow rows[] = {
        {"---image ~/x.png", "A [image 12x12 home]\n", {"file /home/ann/x.png"}},
        {"---image /pics/small.png", "A [image 8x6 small]\n", {"file /pics/small.png"}},
        {"---image http://example.org/a.png",
         "A [image 20x20 http]\n",
         {"url http://example.org/a.png"}},
        {"---image https://example.org/b.png",
         "A [image 21x21 https]\n",
         {"url https://example.org/b.png"}},
        {"---image file:///pics/c.png", "A [image 22x22 file-url]\n", {"url file:///pics/c.png"}},
        {"---image qvik:a", "A [image 48x24 named]\n", {}},
        {"---image qvik:missing", "A\n", {}},
        {"---icon Files",
         "A [image 64x64 icon]\n",
         {"app Files", "icon /usr/share/applications/files.desktop"}},
        {"---icon Nothing", "A\n", {"app Nothing"}},
        {"---icon ~/apps/x.desktop", "A\n", {"app /home/ann/apps/x.desktop"}},
        {"---image /missing.png", "A\n", {"file /missing.png"}},
        // Only "~/" at the start is the home folder; URL schemes are matched exactly.
        {"---image a/~/x.png", "A\n", {"file a/~/x.png"}},
        {"---image ~x.png", "A\n", {"file ~x.png"}},
        {"---image HTTP://example.org/a.png", "A\n", {"file HTTP://example.org/a.png"}},
        {"---image /pics/small.png\nmore", "A [image 8x6 small]\n", {"file /pics/small.png"}},
        {"---images /pics/small.png", "A\n---images /pics/small.png\n", {}},
    };
    for (const ImageRow& row : rows) {
        loader.requests.clear();
        EXPECT_EQ(build({"A", row.line}), row.expected) << "row: " << row.line;
        EXPECT_EQ(loader.requests, row.requests) << "row: " << row.line;
    }
}

TEST_F(MenuTextFormatImages, APictureThatIsNotFoundLeavesTheEarlierOne) {
    EXPECT_EQ(build({"A", "---image /pics/small.png", "---image /missing.png"}),
              "A [image 8x6 small]\n");
}

TEST_F(MenuTextFormatImages, ANamedPictureIsSizedAsACopy) {
    const ImagePointer named = namedImages["qvik:a"];
    EXPECT_EQ(build({"---imageMaxWidth 12", "A", "---image qvik:a", "B", "---image qvik:a"}),
              "A [image 12x6 named]\nB [image 12x6 named]\n");
    EXPECT_EQ(named->width(), 48);
    EXPECT_EQ(named->height(), 24);
}

TEST_F(MenuTextFormatImages, AnImageLineBeforeAnyItemAsksForNothing) {
    EXPECT_EQ(build({"---image /pics/small.png", "---icon Files", "A"}), "A\n");
    EXPECT_TRUE(loader.requests.empty());
}

}  // namespace
}  // namespace quorvik::menubar
