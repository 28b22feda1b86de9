// Owners of the GLib and GIO resources the platform code holds: references to objects and
// variants, memory GLib allocated (text, text lists, byte buffers), key files, URIs,
// introspection data, errors, main-loop sources, signal handlers, and the ids of bus names,
// name watches, exported objects and signal subscriptions, each released when its owner goes
// away.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <gio/gio.h>

namespace quorvik::platform {

// ---- Pointers released by one call ----

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
// One reference to a GObject.
template <typename T>
using GObjectPointer = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
// A string GLib allocated (g_strdup, g_key_file_get_string, g_filename_from_uri...).
using TextPointer = std::unique_ptr<gchar, GFree>;

struct TextListFree {
    void operator()(gchar** list) const { g_strfreev(list); }
};
// A NULL-ended array of strings GLib allocated (g_shell_parse_argv, g_strsplit...).
using TextListPointer = std::unique_ptr<gchar*, TextListFree>;

struct BytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
// One reference to a GBytes.
using BytesPointer = std::unique_ptr<GBytes, BytesUnref>;

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePointer = std::unique_ptr<GKeyFile, KeyFileFree>;

struct UriUnref {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriPointer = std::unique_ptr<GUri, UriUnref>;

struct NodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};
// Parsed D-Bus introspection data.
using NodeInfoPointer = std::unique_ptr<GDBusNodeInfo, NodeInfoUnref>;

// ---- Variants and errors ----

// One reference to a GVariant; a floating variant is sunk when adopted, so a builder's
// result and a variant received from GDBus are held the same way.
class VariantRef {
  public:
    VariantRef() = default;
    static VariantRef adopt(GVariant* variant) {
        VariantRef ref;
        ref.variant_ = variant ? g_variant_ref_sink(variant) : nullptr;
        return ref;
    }
    // For a variant handed out with a full (non-floating) reference.
    static VariantRef take(GVariant* variant) {
        VariantRef ref;
        ref.variant_ = variant;
        return ref;
    }
    VariantRef(const VariantRef& other)
        : variant_(other.variant_ ? g_variant_ref(other.variant_) : nullptr) {}
    VariantRef(VariantRef&& other) noexcept : variant_(std::exchange(other.variant_, nullptr)) {}
    VariantRef& operator=(VariantRef other) noexcept {
        std::swap(variant_, other.variant_);
        return *this;
    }
    ~VariantRef() {
        if (variant_) g_variant_unref(variant_);
    }

    GVariant* get() const { return variant_; }
    explicit operator bool() const { return variant_ != nullptr; }
    bool operator==(const VariantRef& other) const {
        if (!variant_ || !other.variant_) return variant_ == other.variant_;
        return g_variant_equal(variant_, other.variant_);
    }

  private:
    GVariant* variant_ = nullptr;
};

// The GError a call may report, freed whatever happens. Passing out() to the next call
// drops the error of the one before.
class ErrorSlot {
  public:
    ErrorSlot() = default;
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;
    ~ErrorSlot() { g_clear_error(&error_); }

    GError** out() {
        g_clear_error(&error_);
        return &error_;
    }
    const GError* get() const { return error_; }
    explicit operator bool() const { return error_ != nullptr; }
    std::string message() const { return error_ ? error_->message : ""; }
    bool matches(GQuark domain, int code) const { return g_error_matches(error_, domain, code); }

  private:
    GError* error_ = nullptr;
};

// ---- Ids ----

// A non-zero id that a release function gives back; zero means none.
template <void (*Release)(guint)>
class IdHandle {
  public:
    IdHandle() = default;
    explicit IdHandle(guint id) : id_(id) {}
    IdHandle(IdHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    IdHandle& operator=(IdHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.id_, 0));
        return *this;
    }
    IdHandle(const IdHandle&) = delete;
    IdHandle& operator=(const IdHandle&) = delete;
    ~IdHandle() { reset(); }

    // Gives back the id held, if any, and holds `id` instead.
    void reset(guint id = 0) {
        if (const guint previous = std::exchange(id_, id); previous != 0) Release(previous);
    }
    // Stops holding the id without giving it back, for one that already ended by itself
    // (a source whose callback returned G_SOURCE_REMOVE, say).
    guint release() { return std::exchange(id_, 0); }
    guint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    guint id_ = 0;
};

namespace detail {
inline void removeSource(guint id) {
    g_source_remove(id);
}
inline void unregisterObject(GDBusConnection* connection, guint id) {
    g_dbus_connection_unregister_object(connection, id);
}
}  // namespace detail

// A source on the default main context (g_idle_add, g_timeout_add, g_unix_fd_add...).
using SourceId = IdHandle<detail::removeSource>;
// A bus name owned with g_bus_own_name_on_connection.
using BusNameOwnership = IdHandle<g_bus_unown_name>;
// A watch made with g_bus_watch_name_on_connection.
using BusNameWatch = IdHandle<g_bus_unwatch_name>;

// An id that belongs to a connection: an exported object or a signal subscription. The
// connection is kept alive until the id is given back.
template <void (*Release)(GDBusConnection*, guint)>
class ConnectionIdHandle {
  public:
    ConnectionIdHandle() = default;
    ConnectionIdHandle(GDBusConnection* connection, guint id)
        : connection_(id != 0 ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr), id_(id) {}
    ConnectionIdHandle(ConnectionIdHandle&& other) noexcept
        : connection_(std::exchange(other.connection_, nullptr)),
          id_(std::exchange(other.id_, 0)) {}
    ConnectionIdHandle& operator=(ConnectionIdHandle&& other) noexcept {
        if (this != &other) {
            reset();
            connection_ = std::exchange(other.connection_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ConnectionIdHandle(const ConnectionIdHandle&) = delete;
    ConnectionIdHandle& operator=(const ConnectionIdHandle&) = delete;
    ~ConnectionIdHandle() { reset(); }

    void reset() {
        if (id_ != 0) Release(connection_, std::exchange(id_, 0));
        if (connection_) g_object_unref(std::exchange(connection_, nullptr));
    }
    guint get() const { return id_; }

  private:
    GDBusConnection* connection_ = nullptr;
    guint id_ = 0;
};

// An object exported with g_dbus_connection_register_object.
using ObjectRegistration = ConnectionIdHandle<detail::unregisterObject>;
// A subscription made with g_dbus_connection_signal_subscribe.
using SignalSubscription = ConnectionIdHandle<g_dbus_connection_signal_unsubscribe>;

// A handler connected to a signal of an object, disconnected when its owner goes away. It
// holds a reference to the object, so the handler can always be disconnected.
class SignalConnection {
  public:
    SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data)
        : instance_(G_OBJECT(g_object_ref(instance))),
          id_(g_signal_connect(instance, signal, callback, data)) {}
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        std::swap(instance_, other.instance_);
        std::swap(id_, other.id_);
        return *this;
    }
    ~SignalConnection() {
        if (!instance_) return;
        g_signal_handler_disconnect(instance_, id_);
        g_object_unref(instance_);
    }

    gpointer instance() const { return instance_; }

  private:
    GObject* instance_ = nullptr;
    gulong id_ = 0;
};

}  // namespace quorvik::platform
