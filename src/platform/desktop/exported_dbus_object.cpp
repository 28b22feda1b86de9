#include "platform/desktop/exported_dbus_object.h"

#include <utility>

namespace quorvik::platform::desktop {

Result<ExportedDbusObject> ExportedDbusObject::create(GDBusConnection* connection, const char* path,
                                                      const char* introspectionXml,
                                                      Handlers handlers) {
    const std::string where = "cannot be exported at " + std::string(path) + ": ";
    ErrorSlot error;
    NodeInfoPointer node(g_dbus_node_info_new_for_xml(introspectionXml, error.out()));
    if (!node) return fail(where + "its interface does not parse: " + error.message());
    if (!node->interfaces || !node->interfaces[0])
        return fail(where + "its introspection names no interface");
    ExportedDbusObject object(connection, path, std::move(node),
                              std::make_unique<Handlers>(std::move(handlers)));
    static const GDBusInterfaceVTable vtable{&onMethodCall, &onGetProperty, nullptr, {}};
    const guint id =
        g_dbus_connection_register_object(connection, path, object.node_->interfaces[0], &vtable,
                                          object.handlers_.get(), nullptr, error.out());
    if (id == 0) return fail(where + error.message());
    object.registration_ = ObjectRegistration(connection, id);
    return object;
}

ExportedDbusObject::ExportedDbusObject(GDBusConnection* connection, std::string path,
                                       NodeInfoPointer node, std::unique_ptr<Handlers> handlers)
    : connection_(G_DBUS_CONNECTION(g_object_ref(connection))),
      path_(std::move(path)),
      node_(std::move(node)),
      handlers_(std::move(handlers)) {}

ExportedDbusObject& ExportedDbusObject::operator=(ExportedDbusObject&& other) noexcept {
    if (this != &other) {
        registration_.reset();
        connection_ = std::move(other.connection_);
        path_ = std::move(other.path_);
        node_ = std::move(other.node_);
        handlers_ = std::move(other.handlers_);
        registration_ = std::move(other.registration_);
    }
    return *this;
}

void ExportedDbusObject::emit(const char* signal, GVariant* parameters) const {
    if (!*this) {
        // Nobody takes the floating parameters: they are sunk and dropped here.
        const VariantRef unsent = VariantRef::adopt(parameters);
        return;
    }
    g_dbus_connection_emit_signal(connection_.get(), nullptr, path_.c_str(),
                                  node_->interfaces[0]->name, signal, parameters, nullptr);
}

void ExportedDbusObject::onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer handlers) {
    const auto& call = static_cast<Handlers*>(handlers)->call;
    if (!call) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "no method %s", method);
        return;
    }
    call(method, parameters, invocation);
}

GVariant* ExportedDbusObject::onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                            const gchar*, const gchar* name, GError** error,
                                            gpointer handlers) {
    const auto& property = static_cast<Handlers*>(handlers)->property;
    GVariant* value = property ? property(name) : nullptr;
    if (!value)
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", name);
    return value;
}

}  // namespace quorvik::platform::desktop
