#include "monitor/log/log_entry.h"

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/glib_handles.h"

namespace quorvik::vorlane {
namespace {

using platform::VariantRef;

ObservedSignal signalFrom(const char* path, const char* interface, const char* member,
                          GVariant* arguments) {
    return ObservedSignal{.sender = ":1.7",
                          .path = path,
                          .interface = interface,
                          .member = member,
                          .arguments = arguments};
}

TEST(LogEntry, TextOfASignal) {
    const VariantRef arguments = VariantRef::adopt(g_variant_new_parsed("({'who': <'x'>}, 3)"));
    const LogEntry entry =
        logEntryFor(signalFrom("/org/example/Thing", "org.example.Test", "Ping", arguments.get()));
    EXPECT_EQ(entry.name, "org.example.Test.Ping");
    EXPECT_EQ(entry.text(),
              "name: org.example.Test.Ping\n"
              "object: /org/example/Thing\n"
              "userInfo: { who = x; arg1 = 3; }\n"
              "\n--\n\n");
}

TEST(LogEntry, MissingObjectAndArgumentsReadNull) {
    const VariantRef none = VariantRef::adopt(g_variant_new_tuple(nullptr, 0));
    EXPECT_EQ(logEntryFor(signalFrom("", "org.example.Test", "Bare", none.get())).text(),
              "name: org.example.Test.Bare\nobject: (null)\nuserInfo: (null)\n\n--\n\n");
}

TEST(LogEntry, KeyIsTheNameFollowedByTheObject) {
    const VariantRef none = VariantRef::adopt(g_variant_new_tuple(nullptr, 0));
    const struct {
        const char* path;
        const char* interface;
        const char* member;
        const char* key;
    } cases[] = {
        {"/org/example/Thing", "org.example.Test", "Ping",
         "org.example.Test.Ping/org/example/Thing"},
        {"/org/example/Other", "org.example.Test", "Ping",
         "org.example.Test.Ping/org/example/Other"},
        {"/org/example/Thing", "org.example.Test", "Pong",
         "org.example.Test.Pong/org/example/Thing"},
        {"", "org.example.Test", "Ping", "org.example.Test.Ping"},
    };
    for (const auto& [path, interface, member, key] : cases) {
        EXPECT_EQ(notificationKey(signalFrom(path, interface, member, none.get())), key) << key;
    }
}

}  // namespace
}  // namespace quorvik::vorlane
