// Owners of the GLib and GDBus resources the desktop's D-Bus services hold: references to
// objects and variants, errors, and the ids of bus names, name watches, exported objects
// and signal subscriptions, each released when its owner goes away.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <gio/gio.h>

namespace quorvik::platform::desktop {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
// One reference to a GObject.
template <typename T>
using GObjectPointer = std::unique_ptr<T, GObjectUnref>;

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
    // For a variant GDBus hands out with a full (non-floating) reference.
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

// The GError a call may report, freed whatever happens.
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

// A non-zero id that a release function gives back; zero means none.
template <void (*Release)(guint)>
class IdHandle {
  public:
    IdHandle() = default;
    explicit IdHandle(guint id) : id_(id) {}
    IdHandle(IdHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    IdHandle& operator=(IdHandle&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    IdHandle(const IdHandle&) = delete;
    IdHandle& operator=(const IdHandle&) = delete;
    ~IdHandle() { reset(); }

    void reset() {
        if (id_ != 0) Release(std::exchange(id_, 0));
    }
    guint get() const { return id_; }

  private:
    guint id_ = 0;
};

// A bus name owned with g_bus_own_name_on_connection.
using BusNameOwnership = IdHandle<g_bus_unown_name>;
// A watch made with g_bus_watch_name_on_connection.
using BusNameWatch = IdHandle<g_bus_unwatch_name>;

// An id that belongs to a connection: an exported object or a signal subscription.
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

namespace detail {
inline void unregisterObject(GDBusConnection* connection, guint id) {
    g_dbus_connection_unregister_object(connection, id);
}
}  // namespace detail

// An object exported with g_dbus_connection_register_object.
using ObjectRegistration = ConnectionIdHandle<detail::unregisterObject>;
// A subscription made with g_dbus_connection_signal_subscribe.
using SignalSubscription = ConnectionIdHandle<g_dbus_connection_signal_unsubscribe>;

struct NodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};
// Parsed introspection data.
using NodeInfoPointer = std::unique_ptr<GDBusNodeInfo, NodeInfoUnref>;

}  // namespace quorvik::platform::desktop
