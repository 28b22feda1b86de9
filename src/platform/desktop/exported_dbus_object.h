// One object exported on a D-Bus connection: the single interface its introspection XML
// describes, at one path, served by two handlers, and unregistered when its owner lets it go.
// GDBus checks each call's signature against the XML before a handler sees it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gio/gio.h>

#include "core/base/result.h"
#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

class ExportedDbusObject {
  public:
    struct Handlers {
        // Answers a method call through the invocation (a value or a D-Bus error).
        std::function<void(const std::string& method, GVariant* parameters,
                           GDBusMethodInvocation* invocation)>
            call;
        // A property's value, floating or with a reference for GDBus to take; none for a
        // property the object does not have, which the caller gets as UnknownProperty.
        std::function<GVariant*(const std::string& name)> property;
    };

    // None exported: emit() drops what it is given.
    ExportedDbusObject() = default;

    // Exports the object at the path on the connection; the handlers run on the thread
    // default main context of the caller. The error completes a sentence about the object:
    // "cannot be exported at /Path: <why>" (the path is taken, say).
    static Result<ExportedDbusObject> create(GDBusConnection* connection, const char* path,
                                             const char* introspectionXml, Handlers handlers);

    ExportedDbusObject(ExportedDbusObject&&) noexcept = default;
    // Unregisters what this one exported before it takes the other's.
    ExportedDbusObject& operator=(ExportedDbusObject&& other) noexcept;

    explicit operator bool() const { return registration_.get() != 0; }

    // Emits a signal of the object's interface from its path to every listener; the
    // parameters (a tuple, or none) are taken, and only dropped when nothing is exported.
    void emit(const char* signal, GVariant* parameters = nullptr) const;

  private:
    ExportedDbusObject(GDBusConnection* connection, std::string path, NodeInfoPointer node,
                       std::unique_ptr<Handlers> handlers);

    static void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, gpointer handlers);
    static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar* name, GError** error, gpointer handlers);

    GObjectPointer<GDBusConnection> connection_;
    std::string path_;
    NodeInfoPointer node_;
    // On the heap, where GDBus finds them however the object moves.
    std::unique_ptr<Handlers> handlers_;
    // Released first: no call reaches the handlers once they are gone.
    ObjectRegistration registration_;
};

}  // namespace quorvik::platform::desktop
