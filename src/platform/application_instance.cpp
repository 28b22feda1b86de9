#include "platform/application_instance.h"

#include <gio/gio.h>

#include "platform/glib_handles.h"

namespace quorvik::platform {

namespace {

constexpr const char* kServicesInterface = "org.quorvik.Services";
constexpr const char* kServicesIntrospection =
    "<node>"
    "  <interface name='org.quorvik.Services'>"
    "    <method name='DoService'>"
    "      <arg type='s' name='kind' direction='in'/>"
    "      <arg type='as' name='items' direction='in'/>"
    "      <arg type='b' name='replaced' direction='out'/>"
    "      <arg type='s' name='text' direction='out'/>"
    "    </method>"
    "    <method name='PressHotKey'>"
    "      <arg type='s' name='name' direction='in'/>"
    "      <arg type='b' name='fired' direction='out'/>"
    "    </method>"
    "  </interface>"
    "</node>";
constexpr int kServiceTimeoutMilliseconds = 120'000;

// The object path GApplication gives an identifier: "/" and the identifier with "." as
// "/" and "-" as "_".
std::string objectPathFor(std::string_view applicationId) {
    std::string path = "/";
    for (char c : applicationId)
        path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

LaunchRequests requestsOf(GFile** files, gint count) {
    LaunchRequests requests;
    for (gint i = 0; i < count; ++i) {
        if (g_file_has_uri_scheme(files[i], "file")) {
            if (const TextPointer path{g_file_get_path(files[i])})
                requests.paths.emplace_back(path.get());
        } else if (const TextPointer uri{g_file_get_uri(files[i])}) {
            requests.urls.emplace_back(uri.get());
        }
    }
    return requests;
}

const char* kindOf(const ServiceRequest& request) {
    if (request.fileNames) return "files";
    if (request.text) return "text";
    if (request.url) return "url";
    return "";
}

}  // namespace

struct ApplicationInstance::Instance {
    GObjectPointer<GApplication> application;
    Handlers handlers;
    // On the application's connection; declared after the application, so that it is
    // unexported before the application goes.
    ObjectRegistration serviceObject;

    static void activated(GApplication*, gpointer self) {
        auto* instance = static_cast<Instance*>(self);
        if (instance->handlers.reopen) instance->handlers.reopen();
    }

    static void opened(GApplication*, GFile** files, gint count, gchar*, gpointer self) {
        auto* instance = static_cast<Instance*>(self);
        if (instance->handlers.open) instance->handlers.open(requestsOf(files, count));
    }

    static void serviceCalled(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar* method, GVariant* parameters,
                              GDBusMethodInvocation* invocation, gpointer self) {
        auto* instance = static_cast<Instance*>(self);
        if (g_strcmp0(method, "PressHotKey") == 0 && instance->handlers.hotKey) {
            const gchar* name = nullptr;
            g_variant_get(parameters, "(&s)", &name);
            const bool fired = instance->handlers.hotKey(name);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", fired));
            return;
        }
        if (g_strcmp0(method, "DoService") != 0 || !instance->handlers.service) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.UnknownMethod", "No such method");
            return;
        }
        const gchar* kind = nullptr;
        GVariantIter* items = nullptr;
        g_variant_get(parameters, "(&sas)", &kind, &items);
        std::vector<std::string> texts;
        const gchar* item = nullptr;
        while (g_variant_iter_loop(items, "&s", &item))
            texts.emplace_back(item);
        g_variant_iter_free(items);

        ServiceRequest request;
        const std::string_view requested(kind);
        if (requested == "files") {
            request.fileNames = std::move(texts);
        } else if (requested == "text" && !texts.empty()) {
            request.text = texts.front();
        } else if (requested == "url" && !texts.empty()) {
            request.url = texts.front();
        }
        const std::optional<std::string> replacement = instance->handlers.service(request);
        g_dbus_method_invocation_return_value(
            invocation,
            g_variant_new("(bs)", replacement.has_value(), replacement.value_or("").c_str()));
    }

    void exportServices() {
        GDBusConnection* connection = g_application_get_dbus_connection(application.get());
        if (!connection) return;
        const NodeInfoPointer node(g_dbus_node_info_new_for_xml(kServicesIntrospection, nullptr));
        static const GDBusInterfaceVTable vtable{serviceCalled, nullptr, nullptr, {}};
        serviceObject = ObjectRegistration(
            connection, g_dbus_connection_register_object(
                            connection, g_application_get_dbus_object_path(application.get()),
                            node->interfaces[0], &vtable, this, nullptr, nullptr));
    }
};

std::string ApplicationInstance::applicationIdFor(std::string_view bundleIdentifier) {
    std::string id;
    bool elementStart = true;
    int elements = 0;
    for (char c : bundleIdentifier) {
        if (c == '.') {
            if (elementStart) continue;  // no empty elements
            id += '.';
            elementStart = true;
            continue;
        }
        if (elementStart) {
            ++elements;
            if (c >= '0' && c <= '9') id += '_';
            elementStart = false;
        }
        id += isIdCharacter(c) ? c : '_';
    }
    if (!id.empty() && id.back() == '.') id.pop_back();
    if (elements < 2) id = "org.quorvik." + (id.empty() ? std::string("program") : id);
    if (id.size() > 255) id.resize(255);
    return id;
}

ApplicationInstance::ApplicationInstance(std::string_view bundleIdentifier, Handlers handlers)
    : instance_(std::make_unique<Instance>()) {
    const std::string id = applicationIdFor(bundleIdentifier);
    instance_->handlers = std::move(handlers);
    instance_->application.reset(g_application_new(id.c_str(), G_APPLICATION_HANDLES_OPEN));
    GApplication* application = instance_->application.get();
    g_signal_connect(application, "activate", G_CALLBACK(Instance::activated), instance_.get());
    g_signal_connect(application, "open", G_CALLBACK(Instance::opened), instance_.get());
    ErrorSlot failure;
    if (!g_application_register(application, nullptr, failure.out())) {
        notUniqueBecause_ = failure.message();
        // Run on our own rather than not at all.
        instance_->application.reset(g_application_new(
            id.c_str(), GApplicationFlags(G_APPLICATION_HANDLES_OPEN | G_APPLICATION_NON_UNIQUE)));
        g_application_register(instance_->application.get(), nullptr, nullptr);
        return;
    }
    if (!g_application_get_dbus_connection(application)) {
        notUniqueBecause_ = "no session bus";
        return;
    }
    if (!isRemote()) instance_->exportServices();
}

ApplicationInstance::~ApplicationInstance() = default;

bool ApplicationInstance::isRemote() const {
    return g_application_get_is_remote(instance_->application.get());
}

Result<void> ApplicationInstance::forward(const LaunchRequests& requests) {
    GApplication* application = instance_->application.get();
    if (requests.paths.empty() && requests.urls.empty()) {
        g_application_activate(application);
    } else {
        std::vector<GObjectPointer<GFile>> owned;
        for (const std::string& path : requests.paths)
            owned.emplace_back(g_file_new_for_path(path.c_str()));
        for (const std::string& url : requests.urls)
            owned.emplace_back(g_file_new_for_uri(url.c_str()));
        std::vector<GFile*> files;
        for (const GObjectPointer<GFile>& file : owned)
            files.push_back(file.get());
        g_application_open(application, files.data(), gint(files.size()), "");
    }
    GDBusConnection* connection = g_application_get_dbus_connection(application);
    if (!connection) return fail("no session bus to reach the running program");
    ErrorSlot failure;
    if (!g_dbus_connection_flush_sync(connection, nullptr, failure.out()))
        return fail("cannot reach the running program: " + failure.message());
    return {};
}

namespace {

// Calls a method of the running instance's services and answers its reply.
Result<VariantRef> callServices(std::string_view bundleIdentifier, const char* method,
                                GVariant* parameters, const GVariantType* replyType) {
    // Owned here, so that an early return frees it.
    const VariantRef arguments = VariantRef::adopt(parameters);
    ErrorSlot failure;
    const GObjectPointer<GDBusConnection> connection(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, failure.out()));
    if (!connection) return fail("no session bus: " + failure.message());
    const std::string id = ApplicationInstance::applicationIdFor(bundleIdentifier);
    VariantRef reply = VariantRef::take(g_dbus_connection_call_sync(
        connection.get(), id.c_str(), objectPathFor(id).c_str(), kServicesInterface, method,
        arguments.get(), replyType, G_DBUS_CALL_FLAGS_NONE, kServiceTimeoutMilliseconds, nullptr,
        failure.out()));
    if (!reply) return fail("the program " + id + " did not answer: " + failure.message());
    return reply;
}

}  // namespace

Result<bool> ApplicationInstance::requestHotKey(std::string_view bundleIdentifier,
                                                std::string_view name) {
    const VariantRef reply =
        TRY(callServices(bundleIdentifier, "PressHotKey",
                         g_variant_new("(s)", std::string(name).c_str()), G_VARIANT_TYPE("(b)")));
    gboolean fired = FALSE;
    g_variant_get(reply.get(), "(b)", &fired);
    return fired != FALSE;
}

Result<std::optional<std::string>> ApplicationInstance::requestService(
    std::string_view bundleIdentifier, const ServiceRequest& request) {
    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    if (request.fileNames) {
        for (const std::string& name : *request.fileNames)
            g_variant_builder_add(&items, "s", name.c_str());
    } else if (request.text) {
        g_variant_builder_add(&items, "s", request.text->c_str());
    } else if (request.url) {
        g_variant_builder_add(&items, "s", request.url->c_str());
    }
    const VariantRef reply =
        TRY(callServices(bundleIdentifier, "DoService",
                         g_variant_new("(sas)", kindOf(request), &items), G_VARIANT_TYPE("(bs)")));
    gboolean replaced = FALSE;
    const gchar* text = nullptr;
    g_variant_get(reply.get(), "(b&s)", &replaced, &text);
    if (!replaced) return std::optional<std::string>();
    return std::optional<std::string>(text);
}

}  // namespace quorvik::platform
