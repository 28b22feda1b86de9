#include "platform/images/pixbuf_image_loader.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../support/temp_folder.h"

namespace quorvik::platform {
namespace {

using quorvik::testing::TempFolder;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---- Fixtures ----

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Collects what GLib, GIO, gdk-pixbuf and libsoup log as warnings or criticals while it
// lives: a misused C API shows up there rather than in a return value.
class LogWatch {
  public:
    LogWatch() {
        for (const char* domain : kDomains) {
            handlers_.push_back(g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), &record, this));
        }
    }
    ~LogWatch() {
        for (size_t i = 0; i < handlers_.size(); ++i)
            g_log_remove_handler(kDomains[i], handlers_[i]);
    }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    static constexpr const char* kDomains[] = {"GLib", "GLib-GObject", "GLib-GIO", "GdkPixbuf",
                                               "libsoup"};

    static void record(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self) {
        auto* watch = static_cast<LogWatch*>(self);
        std::lock_guard lock(watch->mutex_);  // the test server logs from its own thread
        watch->messages_.push_back(std::string(domain ? domain : "") + ": " + message);
    }

    std::vector<guint> handlers_;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

// Every test fails when the libraries complained on the way.
class QuietLibrariesTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(log_.messages(), std::vector<std::string>{}); }

  private:
    LogWatch log_;
};

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes a PNG of the given pixels (RGBA or RGB rows without padding); gdk-pixbuf's own
// encoder, so the fixture is a picture every reader agrees on.
void writePng(const fs::path& path, int width, int height, bool hasAlpha,
              std::vector<uint8_t> pixels) {
    fs::create_directories(path.parent_path());
    const int channels = hasAlpha ? 4 : 3;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, hasAlpha, 8,
                                                 width, height, width * channels, nullptr, nullptr);
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save(pixbuf, path.c_str(), "png", &error, nullptr);
    g_object_unref(pixbuf);
    ASSERT_TRUE(saved) << (error ? error->message : "");
    g_clear_error(&error);
}

// A square picture of one colour.
void writeSquarePng(const fs::path& path, int side) {
    writePng(path, side, side, true, std::vector<uint8_t>(size_t(side) * side * 4, 0x40));
}

std::vector<uint8_t> pixelAt(const Image& image, int x, int y) {
    const auto start = image.rgba().begin() + (size_t(y) * image.pixelWidth() + x) * 4;
    return std::vector<uint8_t>(start, start + 4);
}

// A 2 x 2 picture with opaque, half-transparent and clear pixels: a premultiplying or
// channel-swapping decoder changes at least one of them.
const std::vector<uint8_t> kTwoByTwo = {
    255, 0,  0,   255, 0,  255, 0,  128,  // top row: opaque red, half-clear green
    10,  20, 200, 64,  90, 80,  70, 0,    // bottom row: mostly clear blue, clear grey
};

constexpr const char* kRedSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'>"
    "<rect width='4' height='3' fill='#ff0000'/></svg>";

// ---- Files ----

class PixbufImageLoaderFiles : public QuietLibrariesTest {
  protected:
    TempFolder temp_;
    PixbufImageLoader loader_;
};

TEST_F(PixbufImageLoaderFiles, PngPixelsComeBackUnpremultipliedInRowsFromTheTop) {
    const fs::path path = temp_.path() / "two.png";
    writePng(path, 2, 2, true, kTwoByTwo);
    const ImagePointer image = loader_.loadFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 2);
    EXPECT_EQ(image->pixelHeight(), 2);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
    EXPECT_EQ(image->rgba(), kTwoByTwo);
    EXPECT_EQ(image->source(), path.string());
}

// Three RGB pixels make 9-byte rows that gdk-pixbuf pads to 12: the padding must not leak
// into the picture, and the missing alpha becomes opaque.
TEST_F(PixbufImageLoaderFiles, PicturesWithoutAlphaBecomeOpaqueAndLoseTheirRowPadding) {
    const fs::path path = temp_.path() / "rgb.png";
    writePng(path, 3, 2, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    const ImagePointer image = loader_.loadFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba(),
              (std::vector<uint8_t>{1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,
                                    10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}));
}

TEST_F(PixbufImageLoaderFiles, SvgIsRenderedAtItsOwnSize) {
    const fs::path path = temp_.path() / "red.svg";
    writeText(path, kRedSvg);
    const ImagePointer image = loader_.loadFile(path);
    ASSERT_TRUE(image) << "the librsvg pixbuf loader (librsvg2-common) is needed";
    EXPECT_EQ(image->pixelWidth(), 4);
    EXPECT_EQ(image->pixelHeight(), 3);
    EXPECT_EQ(pixelAt(*image, 3, 2), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(PixbufImageLoaderFiles, WhatIsNoReadablePictureGivesNone) {
    writeText(temp_.path() / "notes.txt", "not a picture\n");
    writeText(temp_.path() / "empty.png", "");
    writePng(temp_.path() / "whole.png", 2, 2, true, kTwoByTwo);
    const std::string png = readBytes(temp_.path() / "whole.png");
    writeText(temp_.path() / "cut.png", png.substr(0, png.size() / 2));
    ASSERT_EQ(::mkfifo((temp_.path() / "pipe.png").c_str(), 0600), 0);

    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"text file", (temp_.path() / "notes.txt").string()},
        {"empty file", (temp_.path() / "empty.png").string()},
        {"truncated PNG", (temp_.path() / "cut.png").string()},
        {"missing file", (temp_.path() / "missing.png").string()},
        {"folder", temp_.path().string()},
        {"FIFO (would block)", (temp_.path() / "pipe.png").string()},
        {"empty path", ""},
        {"NUL in the path", (temp_.path() / "whole.png").string() + std::string(1, '\0') + "x"},
    };
    for (const auto& row : cases) {
        EXPECT_FALSE(loader_.loadFile(row.path)) << row.name;
    }
}

TEST_F(PixbufImageLoaderFiles, FileUrlsAreDecodedAndReadAsFiles) {
    const fs::path path = temp_.path() / "with space é.png";
    writePng(path, 2, 2, true, kTwoByTwo);
    gchar* converted = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    ASSERT_NE(converted, nullptr);
    const std::string fileUrl = converted;
    g_free(converted);
    ASSERT_NE(fileUrl.find("%20"), std::string::npos);

    const ImagePointer image = loader_.loadURL(fileUrl);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba(), kTwoByTwo);
    EXPECT_EQ(image->source(), path.string());

    const std::vector<std::string> unusable = {
        "file:relative.png",       "file://elsewhere.example" + path.string(),
        "ftp://example.com/a.png", "data:image/png;base64,AAAA",
        "no scheme at all",        "",
    };
    for (const std::string& url : unusable) {
        EXPECT_FALSE(loader_.loadURL(url)) << url;
    }
}

// ---- http ----

// An http server on 127.0.0.1 with its own thread and main context, since the loader
// blocks the thread that asks.
class TestServer {
  public:
    struct Response {
        guint status = 200;
        std::string body;
        bool chunked = false;
        bool never = false;  // keeps the client waiting for an answer
    };

    explicit TestServer(std::map<std::string, Response> routes) : routes_(std::move(routes)) {
        std::promise<guint> started;
        std::future<guint> port = started.get_future();
        thread_ = std::thread([this, &started] { run(started); });
        port_ = port.get();
    }
    ~TestServer() {
        if (loop_) g_main_loop_quit(loop_);
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void run(std::promise<guint>& started) {
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        SoupServer* server = SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, nullptr));
        soup_server_add_handler(server, nullptr, &TestServer::handle, this, nullptr);
        GError* error = nullptr;
        guint port = 0;
        if (soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
            GSList* uris = soup_server_get_uris(server);
            if (uris) port = guint(g_uri_get_port(static_cast<GUri*>(uris->data)));
            g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        }
        g_clear_error(&error);
        loop_ = g_main_loop_new(context, false);
        started.set_value(port);
        if (port != 0) g_main_loop_run(loop_);
        g_object_unref(server);
        g_main_loop_unref(loop_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    static void handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                       gpointer self) {
        const auto& routes = static_cast<TestServer*>(self)->routes_;
        const auto route = routes.find(path);
        if (route == routes.end()) {
            soup_server_message_set_status(message, 404, nullptr);
            return;
        }
        const Response& response = route->second;
        if (response.never) {
            soup_server_message_pause(message);
            return;
        }
        soup_server_message_set_status(message, response.status, nullptr);
        if (response.chunked) {
            soup_message_headers_set_encoding(soup_server_message_get_response_headers(message),
                                              SOUP_ENCODING_CHUNKED);
        }
        SoupMessageBody* body = soup_server_message_get_response_body(message);
        soup_message_body_append(body, SOUP_MEMORY_COPY, response.body.data(),
                                 response.body.size());
        soup_message_body_complete(body);
    }

    std::map<std::string, Response> routes_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;  // set before the port is handed over
    guint port_ = 0;
};

class PixbufImageLoaderHttp : public QuietLibrariesTest {
  protected:
    void SetUp() override {
        writePng(temp_.path() / "two.png", 2, 2, true, kTwoByTwo);
        png_ = readBytes(temp_.path() / "two.png");
        ASSERT_FALSE(png_.empty());
    }

    TempFolder temp_;
    std::string png_;
};

TEST_F(PixbufImageLoaderHttp, OnlySuccessfulAnswersHoldingAPictureCount) {
    TestServer server({
        {"/two.png", {200, png_}},
        {"/chunked.png", {200, png_, true}},
        {"/red.svg", {200, kRedSvg}},
        {"/gone.png", {404, png_}},  // a picture, but the answer is an error
        {"/broken.png", {500, png_}},
        {"/text", {200, "hello, not a picture"}},
        {"/empty", {200, ""}},
    });
    PixbufImageLoader loader;

    const ImagePointer image = loader.loadURL(server.url("/two.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba(), kTwoByTwo);
    EXPECT_EQ(image->source(), server.url("/two.png"));

    const ImagePointer chunked = loader.loadURL(server.url("/chunked.png"));
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->rgba(), kTwoByTwo);

    const ImagePointer svg = loader.loadURL(server.url("/red.svg"));
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->pixelWidth(), 4);

    for (const char* path : {"/gone.png", "/broken.png", "/text", "/empty", "/unknown"}) {
        EXPECT_FALSE(loader.loadURL(server.url(path))) << path;
    }
}

TEST_F(PixbufImageLoaderHttp, BodiesLongerThanTheLimitAreRefusedWithOrWithoutALength) {
    TestServer server({{"/sized.png", {200, png_}}, {"/chunked.png", {200, png_, true}}});
    const struct {
        size_t maxBytes;
        bool loads;
    } limits[] = {{png_.size(), true}, {png_.size() - 1, false}};
    for (const auto& limit : limits) {
        PixbufImageLoader loader(DownloadLimits{10s, limit.maxBytes});
        for (const char* path : {"/sized.png", "/chunked.png"}) {
            EXPECT_EQ(bool(loader.loadURL(server.url(path))), limit.loads)
                << path << " with a limit of " << limit.maxBytes << " bytes";
        }
    }
}

TEST_F(PixbufImageLoaderHttp, AServerThatNeverAnswersIsGivenUpAfterTheTimeOut) {
    TestServer server({{"/never", {200, "", false, true}}});
    PixbufImageLoader loader(DownloadLimits{1s, 1024});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loader.loadURL(server.url("/never")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(PixbufImageLoaderHttp, AClosedPortOrAnUnusableUrlGivesNoneQuickly) {
    // A port that was just free: nothing listens on it any more.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/a.png";

    PixbufImageLoader loader;
    for (const std::string& url : {closed, std::string("http://"), std::string("https:///a.png"),
                                   std::string("http://exa mple.com/a.png")}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(loader.loadURL(url)) << url;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << url;
    }
}

// ---- Applications and icons ----

// A fake user data folder and two fake system data folders holding desktop entries and
// icon themes, in place of the real ones for the length of a test.
class PixbufImageLoaderApplications : public QuietLibrariesTest {
  protected:
    static void SetUpTestSuite() {
        // GIO reads its MIME database from the data folders it sees first and keeps them;
        // let that be the real ones, before any test swaps the folders.
        g_free(g_content_type_guess("primer.txt", nullptr, 0, nullptr));
    }

    void SetUp() override {
        const fs::path& root = temp_.path();
        writeEntry(user_ / "applications" / "shadowed.desktop", "Name=Renamed\n");
        writeEntry(system_ / "applications" / "shadowed.desktop", "Name=Original\n");
        writeEntry(system_ / "applications" / "org.example.Files.desktop",
                   "Name=Files\nName[de]=Dateien\nExec=env LC_ALL=C example-files %U\n"
                   "Icon=org.example.Files\n");
        writeEntry(other_ / "applications" / "files-copy.desktop", "Name=Files\nIcon=copy\n");
        writeEntry(system_ / "applications" / "kde" / "viewer.desktop",
                   "Name=Viewer\nExec=/opt/viewer/bin/view\nIcon=" +
                       (root / "viewer.png").string() + "\n");
        writeEntry(system_ / "applications" / "hidden.desktop",
                   "Name=Hidden Tool\nNoDisplay=true\nHidden=true\nIcon=adwaita-only\n");
        writeEntry(system_ / "applications" / "link.desktop",
                   "Name=Link\nURL=https://example.com\n", "Link");
        writeEntry(system_ / "applications" / "scaled.desktop", "Name=Scaled\nIcon=scaled.png\n");
        writeEntry(system_ / "applications" / "iconless.desktop", "Name=Iconless\n");
        writeText(system_ / "applications" / "broken.desktop", "Name=Broken\nno group\n");

        const fs::path hicolor = system_ / "icons" / "hicolor";
        writeSquarePng(hicolor / "16x16" / "apps" / "org.example.Files.png", 2);
        writeSquarePng(hicolor / "48x48" / "apps" / "org.example.Files.png", 3);
        writeSquarePng(hicolor / "256x256" / "apps" / "scaled.png", 5);
        writeText(hicolor / "scalable" / "apps" / "scaled.svg", kRedSvg);
        const fs::path adwaita = other_ / "icons" / "Adwaita";
        writeSquarePng(adwaita / "32x32" / "apps" / "adwaita-only.png", 4);
        writeSquarePng(adwaita / "32x32" / "mimetypes" / "application-x-executable.png", 6);
        writeSquarePng(adwaita / "16x16" / "mimetypes" / "text-x-generic.png", 7);
        writeText(adwaita / "scalable" / "places" / "folder.svg", kRedSvg);
        writeSquarePng(root / "viewer.png", 8);
    }

    static void writeEntry(const fs::path& path, const std::string& keys,
                           const std::string& type = "Application") {
        writeText(path, "[Desktop Entry]\nType=" + type + "\n" + keys);
    }

    TempFolder temp_;
    const fs::path user_ = temp_.path() / "user";
    const fs::path system_ = temp_.path() / "system";
    const fs::path other_ = temp_.path() / "other";
    ScopedEnvironment dataHome_{"XDG_DATA_HOME", user_.string()};
    ScopedEnvironment dataDirs_{"XDG_DATA_DIRS", system_.string() + ":" + other_.string()};
    PixbufImageLoader loader_;
};

TEST_F(PixbufImageLoaderApplications, ApplicationsAreFoundByIdFileNameNameOrExecutable) {
    const fs::path apps = system_ / "applications";
    const fs::path files = apps / "org.example.Files.desktop";
    const fs::path viewer = apps / "kde" / "viewer.desktop";
    const struct {
        std::string name;
        std::optional<fs::path> expected;
    } cases[] = {
        {"Files", files},  // also named by a later folder's entry: the first folder wins
        {"org.example.Files", files},
        {"org.example.Files.desktop", files},
        {"example-files", files},  // the executable, past "env VAR=value"
        {"kde-viewer.desktop", viewer},
        {"viewer", viewer},
        {"view", viewer},
        {"Hidden Tool", apps / "hidden.desktop"},
        {"Renamed", user_ / "applications" / "shadowed.desktop"},
        {"Original", std::nullopt},  // its entry is replaced by the user's of the same id
        {"Link", std::nullopt},      // not an application
        {"Broken", std::nullopt},
        {"files", std::nullopt},
        {"Dateien", std::nullopt},  // the German name, but the language is not German
        {"", std::nullopt},
        {std::string("Files\0x", 7), std::nullopt},
    };
    ScopedEnvironment language("LANGUAGE", "en");
    for (const auto& row : cases) {
        const std::optional<std::string> found = loader_.applicationPath(row.name);
        if (row.expected) {
            EXPECT_EQ(found, row.expected->string()) << row.name;
        } else {
            EXPECT_EQ(found, std::nullopt) << row.name;
        }
    }
}

TEST_F(PixbufImageLoaderApplications, TheNameInTheCurrentLanguageCounts) {
    ScopedEnvironment language("LANGUAGE", "de");
    EXPECT_EQ(loader_.applicationPath("Dateien"),
              (system_ / "applications" / "org.example.Files.desktop").string());
}

TEST_F(PixbufImageLoaderApplications, AbsolutePathsOfEntriesAndBundlesAreTakenAsTheyAre) {
    const fs::path bundle = temp_.path() / "Tool.app";
    fs::create_directories(bundle);
    writeText(temp_.path() / "NotABundle.app", "a file");
    const std::string entry = (other_ / "applications" / "files-copy.desktop").string();
    EXPECT_EQ(loader_.applicationPath(entry), entry);
    EXPECT_EQ(loader_.applicationPath(bundle.string()), bundle.string());
    EXPECT_EQ(loader_.applicationPath(bundle.string() + "/"), bundle.string() + "/");
    EXPECT_EQ(loader_.applicationPath((temp_.path() / "NotABundle.app").string()), std::nullopt);
    EXPECT_EQ(loader_.applicationPath((temp_.path() / "gone.desktop").string()), std::nullopt);
}

TEST_F(PixbufImageLoaderApplications, IconsComeFromEntriesBundlesAndContentTypes) {
    const fs::path apps = system_ / "applications";
    const fs::path hicolor = system_ / "icons" / "hicolor";
    const fs::path adwaita = other_ / "icons" / "Adwaita";

    const fs::path named = temp_.path() / "Named.app";
    writeText(named / "Contents" / "Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>CFBundleIconFile</key><string>tool</string></dict></plist>\n");
    writeSquarePng(named / "Contents" / "Resources" / "tool.png", 9);
    writeSquarePng(named / "Contents" / "Resources" / "AppIcon.png", 10);
    const fs::path plain = temp_.path() / "Plain.app";
    writeSquarePng(plain / "Contents" / "Resources" / "AppIcon.png", 11);
    const fs::path empty = temp_.path() / "Empty.app";
    fs::create_directories(empty);
    writeText(temp_.path() / "notes.txt", "some words\n");
    writeText(temp_.path() / "blob.zzz", std::string("\x01\x02\x00\xff\xfe", 5));
    const fs::path folder = temp_.path() / "folder";
    fs::create_directories(folder);

    const struct {
        const char* what;
        fs::path file;
        std::optional<fs::path> icon;  // where the picture comes from
    } cases[] = {
        {"largest fixed size", apps / "org.example.Files.desktop",
         hicolor / "48x48" / "apps" / "org.example.Files.png"},
        {"scalable first, extension dropped", apps / "scaled.desktop",
         hicolor / "scalable" / "apps" / "scaled.svg"},
        {"absolute icon path", apps / "kde" / "viewer.desktop", temp_.path() / "viewer.png"},
        {"Adwaita theme", apps / "hidden.desktop", adwaita / "32x32" / "apps" / "adwaita-only.png"},
        {"entry without an icon", apps / "iconless.desktop",
         adwaita / "32x32" / "mimetypes" / "application-x-executable.png"},
        {"entry whose icon is missing", other_ / "applications" / "files-copy.desktop",
         adwaita / "32x32" / "mimetypes" / "application-x-executable.png"},
        {"bundle's CFBundleIconFile", named, named / "Contents" / "Resources" / "tool.png"},
        {"bundle's AppIcon.png", plain, plain / "Contents" / "Resources" / "AppIcon.png"},
        {"bundle without an icon", empty,
         adwaita / "32x32" / "mimetypes" / "application-x-executable.png"},
        {"text file", temp_.path() / "notes.txt",
         adwaita / "16x16" / "mimetypes" / "text-x-generic.png"},
        {"folder", folder, adwaita / "scalable" / "places" / "folder.svg"},
        {"type without an icon", temp_.path() / "blob.zzz", std::nullopt},
        {"missing file", temp_.path() / "missing.txt", std::nullopt},
        {"empty path", "", std::nullopt},
    };
    for (const auto& row : cases) {
        const ImagePointer icon = loader_.iconForFile(row.file.string());
        if (!row.icon) {
            EXPECT_FALSE(icon) << row.what << ": " << (icon ? icon->source() : "");
            continue;
        }
        ASSERT_TRUE(icon) << row.what;
        EXPECT_EQ(icon->source(), row.icon->string()) << row.what;
        EXPECT_GT(icon->pixelWidth(), 0) << row.what;
    }
}

}  // namespace
}  // namespace quorvik::platform
