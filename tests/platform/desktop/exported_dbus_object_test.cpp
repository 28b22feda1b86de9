#include "platform/desktop/exported_dbus_object.h"

#include <string>
#include <utility>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "bus_test_support.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;

constexpr const char* kPath = "/Echo";
constexpr const char* kInterface = "org.example.Echo";
constexpr const char* kEchoXml = R"xml(
<node>
  <interface name="org.example.Echo">
    <property name="Greeting" type="s" access="read"/>
    <property name="Withheld" type="s" access="read"/>
    <method name="Echo">
      <arg type="s" name="text" direction="in"/>
      <arg type="s" name="same" direction="out"/>
    </method>
    <signal name="Said">
      <arg type="s" name="text"/>
    </signal>
  </interface>
</node>)xml";

class ExportedDbusObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        serverBus_ = connectToSessionBus();
        clientBus_ = connectToSessionBus();
        ASSERT_TRUE(serverBus_ && clientBus_);
        address_ = g_dbus_connection_get_unique_name(serverBus_.get());
    }

    // Echoes its argument and has a Greeting, but no value for Withheld.
    Result<ExportedDbusObject> exportEcho(const char* path = kPath, const char* xml = kEchoXml) {
        return ExportedDbusObject::create(
            serverBus_.get(), path, xml,
            {.call =
                 [this](const std::string& method, GVariant* parameters,
                        GDBusMethodInvocation* invocation) {
                     calls_.push_back(method);
                     g_dbus_method_invocation_return_value(invocation, g_variant_ref(parameters));
                 },
             .property = [](const std::string& name) -> GVariant* {
                 return name == "Greeting" ? g_variant_new_string("hello") : nullptr;
             }});
    }

    CallOutcome echo(const char* text) {
        return callAndWait(loop_, clientBus_.get(), address_, kPath, kInterface, "Echo",
                           g_variant_new("(s)", text));
    }

    MainLoop loop_;
    GObjectPointer<GDBusConnection> serverBus_, clientBus_;
    std::string address_;
    std::vector<std::string> calls_;
};

TEST_F(ExportedDbusObjectTest, CallsAndPropertiesReachTheHandlersAndSignalsTheListeners) {
    Result<ExportedDbusObject> exported = exportEcho();
    ASSERT_TRUE(exported) << exported.error().message;

    const CallOutcome answer = echo("ping");
    ASSERT_TRUE(answer.ok()) << answer.errorText;
    EXPECT_EQ(printed(answer.reply), "('ping',)");
    EXPECT_EQ(calls_, std::vector<std::string>{"Echo"});

    EXPECT_EQ(printed(propertyOf(loop_, clientBus_.get(), address_, kPath, kInterface, "Greeting")),
              "'hello'");
    const CallOutcome withheld =
        callAndWait(loop_, clientBus_.get(), address_, kPath, "org.freedesktop.DBus.Properties",
                    "Get", g_variant_new("(ss)", kInterface, "Withheld"));
    EXPECT_EQ(withheld.errorName, "org.freedesktop.DBus.Error.UnknownProperty");

    SignalRecorder recorder(loop_, clientBus_.get(), address_, kPath);
    exported.value().emit("Said", g_variant_new("(s)", "out loud"));
    ASSERT_TRUE(loop_.iterateUntil([&] { return recorder.last("Said") != nullptr; }));
    EXPECT_EQ(recorder.last("Said")->interface, kInterface);
    EXPECT_EQ(printed(recorder.last("Said")->parameters), "('out loud',)");
}

TEST_F(ExportedDbusObjectTest, AMovedObjectServesOnAndOneLetGoFreesItsPath) {
    Result<ExportedDbusObject> exported = exportEcho();
    ASSERT_TRUE(exported) << exported.error().message;
    ExportedDbusObject moved = std::move(exported).value();
    EXPECT_TRUE(echo("still there").ok());

    moved = ExportedDbusObject();
    EXPECT_FALSE(moved);
    EXPECT_FALSE(echo("gone").ok());
    moved.emit("Said", g_variant_new("(s)", "to nobody"));  // dropped, not sent
    EXPECT_TRUE(exportEcho()) << "the path is free again";
}

TEST_F(ExportedDbusObjectTest, AFailureNamesThePathAndWhy) {
    Result<ExportedDbusObject> holder = exportEcho();
    ASSERT_TRUE(holder) << holder.error().message;
    struct Row {
        const char* why;
        const char* path;
        const char* xml;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"the path is taken", kPath, kEchoXml, "cannot be exported at /Echo: "},
        {"the XML does not parse", "/Other", "<node><interface",
         "cannot be exported at /Other: its interface does not parse: "},
        {"the XML has no interface", "/Other", "<node/>",
         "cannot be exported at /Other: its introspection names no interface"},
    };
    for (const Row& row : rows) {
        const Result<ExportedDbusObject> exported = exportEcho(row.path, row.xml);
        ASSERT_FALSE(exported) << row.why;
        EXPECT_TRUE(exported.error().message.starts_with(row.expected))
            << row.why << ": " << exported.error().message;
    }
}

}  // namespace
}  // namespace quorvik::platform::desktop
