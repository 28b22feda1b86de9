#include "platform/desktop/x11_global_hot_keys.h"

#include <bitset>
#include <chrono>
#include <compare>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/desktop/x11_display.h"
#include "platform/virtual_key_codes.h"

namespace quorvik::platform::desktop {

namespace {

// The modifier bits of a core key event's state; above them come the pointer buttons and
// XKB's keyboard group, which a grab does not look at.
constexpr unsigned kModifierBits =
    ShiftMask | LockMask | ControlMask | Mod1Mask | Mod2Mask | Mod3Mask | Mod4Mask | Mod5Mask;

// X keycodes are one byte.
constexpr size_t kKeycodeCount = 256;

struct ModifierMapFree {
    void operator()(XModifierKeymap* map) const { XFreeModifiermap(map); }
};
using ModifierMapPointer = std::unique_ptr<XModifierKeymap, ModifierMapFree>;

// Which modifier bits Super and Alt set on this keyboard, and which bits the lock keys set:
// a grab matches one exact modifier state, so each hot key is grabbed once for every
// combination of the lock bits.
struct ModifierLayout {
    unsigned super = Mod4Mask;
    unsigned alt = Mod1Mask;
    std::vector<unsigned> locks{LockMask};  // Caps Lock, NumLock's and ScrollLock's modifiers

    unsigned allLocks() const {
        unsigned all = 0;
        for (const unsigned lock : locks)
            all |= lock;
        return all;
    }
    bool operator==(const ModifierLayout&) const = default;
};

// The bit of the modifier (Mod1 to Mod5) to which a key with one of the keysyms is bound,
// or 0. Shift, Lock and Control are left out: they are the modifiers of their own keys.
unsigned modifierHolding(Display* display, const XModifierKeymap& map,
                         std::initializer_list<KeySym> keysyms) {
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
        for (int slot = 0; slot < map.max_keypermod; ++slot) {
            const KeyCode keycode = map.modifiermap[modifier * map.max_keypermod + slot];
            if (keycode == 0) continue;
            for (const KeySym keysym : keysyms) {
                if (XKeysymToKeycode(display, keysym) == keycode) return 1u << modifier;
            }
        }
    }
    return 0;
}

// Reads the modifier map from the server; Super and Alt keep their usual Mod4 and Mod1 when
// no key of theirs is bound.
ModifierLayout readModifierLayout(Display* display) {
    ModifierLayout layout;
    const ModifierMapPointer map(XGetModifierMapping(display));
    if (!map) return layout;
    if (const unsigned super = modifierHolding(display, *map, {XK_Super_L, XK_Super_R}))
        layout.super = super;
    if (const unsigned alt = modifierHolding(display, *map, {XK_Alt_L, XK_Alt_R, XK_Meta_L}))
        layout.alt = alt;
    for (const KeySym lockKey : {XK_Num_Lock, XK_Scroll_Lock}) {
        const unsigned lock = modifierHolding(display, *map, {lockKey});
        // A lock on the modifier that Super or Alt sets cannot be ignored without losing it.
        if (lock != 0 && lock != layout.super && lock != layout.alt) layout.locks.push_back(lock);
    }
    return layout;
}

// Every combination of the lock bits, none of them first.
std::vector<unsigned> lockVariants(const std::vector<unsigned>& locks) {
    std::vector<unsigned> variants{0};
    for (const unsigned lock : locks) {
        const size_t count = variants.size();
        for (size_t index = 0; index < count; ++index)
            variants.push_back(variants[index] | lock);
    }
    return variants;
}

// Whether the server's keyboard has the key: within its keycodes, with some keysym.
bool keyboardHasKey(Display* display, unsigned keycode, int minKeycode, int maxKeycode) {
    if (int(keycode) < minKeycode || int(keycode) > maxKeycode) return false;
    int keysymsPerKeycode = 0;
    // Asked of the server, not of Xlib's copy, which lags behind until a MappingNotify.
    const XMemory<KeySym> keysyms(
        XGetKeyboardMapping(display, KeyCode(keycode), 1, &keysymsPerKeycode));
    if (!keysyms) return false;
    for (int index = 0; index < keysymsPerKeycode; ++index) {
        if (keysyms.get()[index] != NoSymbol) return true;
    }
    return false;
}

// One passive grab: a keycode with the modifier bits of a combination, before the lock bits.
struct Grab {
    unsigned keycode = 0;
    unsigned modifiers = 0;
    auto operator<=>(const Grab&) const = default;
};

}  // namespace

struct X11GlobalHotKeys::State {
    struct Entry {
        KeyCombination combination;
        unsigned keycode = 0;
        std::function<void()> pressed;
    };
    struct Release {
        unsigned keycode = 0;
        Time time = CurrentTime;
    };

    // Declared first, so that it closes after the watches below are gone.
    DisplayPointer display;
    MainLoop* loop = nullptr;
    Window root = None;
    int minKeycode = 0;
    int maxKeycode = 0;
    ModifierLayout layout;
    std::map<Registration, Entry> registrations;  // in the order they were made
    std::map<Grab, int> grabs;                    // how many registrations share each grab
    Registration nextRegistration = 1;
    // Auto-repeat. With XKB's detectable auto-repeat, a held key sends presses and one
    // release at the end, so a press of a key that is down is a repeat. Without it, each
    // repeat is a release and a press with the same time stamp, which a quick real press
    // after a release can also have (the server's clock counts milliseconds), so that rule
    // is only the fallback for a server that refuses the first.
    bool detectableAutoRepeat = false;
    std::bitset<kKeycodeCount> keysDown;
    std::optional<Release> lastRelease;
    // Handles what our own round trips pulled into Xlib's queue, where the watch does not see it.
    Timer drainSoon;
    Timer watch;

    unsigned modifierMask(uint32_t modifiers) const {
        unsigned mask = 0;
        if (modifiers & hot_key_modifier::kCommand) mask |= layout.super;
        if (modifiers & hot_key_modifier::kOption) mask |= layout.alt;
        if (modifiers & hot_key_modifier::kControl) mask |= ControlMask;
        if (modifiers & hot_key_modifier::kShift) mask |= ShiftMask;
        return mask;
    }
    Grab grabOf(const Entry& entry) const {
        return {entry.keycode, modifierMask(entry.combination.modifiers)};
    }

    // Waits for the server to handle every request sent; the events that came in meanwhile
    // are handled at the loop's next turn rather than inside the caller.
    void sync() {
        Display* x = display.get();
        XSync(x, False);
        if (XEventsQueued(x, QueuedAlready) > 0 && !drainSoon.isActive())
            drainSoon = loop->addTimer(std::chrono::seconds(0), false, [this] { processEvents(); });
    }

    // Grabs every lock variant of the grab; when the server refuses one, gives back the
    // others and answers the refusal.
    std::optional<HotKeyRefusal> grab(const Grab& wanted) {
        Display* x = display.get();
        ErrorTrap trap(x);
        for (const unsigned locks : lockVariants(layout.locks)) {
            XGrabKey(x, int(wanted.keycode), wanted.modifiers | locks, root, False, GrabModeAsync,
                     GrabModeAsync);
        }
        sync();
        // Each variant succeeds or fails on its own; the server refuses with BadAccess when
        // another client holds it (the keycode was checked, so that is the answer to expect).
        if (!trap.takeCaught()) return std::nullopt;
        // Ungrabbing a variant that another client holds leaves its grab alone.
        ungrab(wanted);
        return HotKeyRefusal::HeldElsewhere;
    }

    void ungrab(const Grab& held) {
        Display* x = display.get();
        ErrorTrap trap(x);
        for (const unsigned locks : lockVariants(layout.locks))
            XUngrabKey(x, int(held.keycode), held.modifiers | locks, root);
        sync();
    }

    Result<Registration, HotKeyRefusal> add(KeyCombination combination,
                                            std::function<void()> pressed) {
        const std::optional<uint8_t> keycode = xKeycodeOfVirtualKey(combination.virtualKeyCode);
        if (!keycode || !keyboardHasKey(display.get(), *keycode, minKeycode, maxKeycode))
            return Failure{HotKeyRefusal::NoSuchKey};
        Entry entry{combination, *keycode, std::move(pressed)};
        const Grab wanted = grabOf(entry);
        // The server lets a client grab a combination it holds again, but the first ungrab
        // would end it for both registrations: the grab is shared and counted.
        if (!grabs.contains(wanted)) {
            if (const std::optional<HotKeyRefusal> refusal = grab(wanted)) return Failure{*refusal};
        }
        ++grabs[wanted];
        const Registration registration = nextRegistration++;
        registrations.emplace(registration, std::move(entry));
        return registration;
    }

    void remove(Registration registration) {
        const auto found = registrations.find(registration);
        if (found == registrations.end()) return;
        const Grab held = grabOf(found->second);
        registrations.erase(found);
        const auto count = grabs.find(held);
        if (count == grabs.end() || --count->second > 0) return;
        grabs.erase(count);
        ungrab(held);
    }

    void ungrabAll() {
        for (const auto& [held, count] : grabs)
            ungrab(held);
        grabs.clear();
    }

    // A keymap change can move NumLock, Super or Alt to another modifier: the grabs made
    // with the old bits would no longer match, so they are made again with the new ones. A
    // combination that another client took meanwhile stays registered but silent.
    void adoptModifierLayout(ModifierLayout fresh) {
        if (fresh == layout) return;
        ungrabAll();
        layout = std::move(fresh);
        for (const auto& [registration, entry] : registrations)
            ++grabs[grabOf(entry)];
        for (const auto& [wanted, count] : grabs)
            static_cast<void>(grab(wanted));
    }

    bool isRepeat(const XKeyEvent& press) const {
        if (keysDown.test(press.keycode)) return true;
        return !detectableAutoRepeat && lastRelease && lastRelease->keycode == press.keycode &&
               lastRelease->time == press.time;
    }

    void keyPressed(const XKeyEvent& press) {
        if (press.keycode >= kKeycodeCount || isRepeat(press)) return;
        keysDown.set(press.keycode);
        if (press.window != root) return;
        const Grab pressed{press.keycode, press.state & kModifierBits & ~layout.allLocks()};
        // Collected first: a callback may register or unregister hot keys, its own too.
        std::vector<std::function<void()>> callbacks;
        for (const auto& [registration, entry] : registrations) {
            if (grabOf(entry) == pressed) callbacks.push_back(entry.pressed);
        }
        for (const std::function<void()>& callback : callbacks)
            callback();
    }

    void keyReleased(const XKeyEvent& release) {
        if (release.keycode < kKeycodeCount) keysDown.reset(release.keycode);
        lastRelease = Release{release.keycode, release.time};
    }

    void mappingChanged(XMappingEvent& change) {
        if (change.request != MappingModifier && change.request != MappingKeyboard) return;
        XRefreshKeyboardMapping(&change);
        adoptModifierLayout(readModifierLayout(display.get()));
    }

    // Handles every event Xlib has or can read without waiting: reading brings events into
    // Xlib's queue, where the connection's descriptor no longer shows them.
    void processEvents() {
        Display* x = display.get();
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == KeyPress) {
                keyPressed(event.xkey);
            } else if (event.type == KeyRelease) {
                keyReleased(event.xkey);
            } else if (event.type == MappingNotify) {
                mappingChanged(event.xmapping);
            }
        }
    }
};

Result<std::unique_ptr<X11GlobalHotKeys>> X11GlobalHotKeys::open(MainLoop& loop,
                                                                 const std::string& displayName) {
    auto state = std::make_unique<State>();
    state->display = TRY(openDisplay(displayName));
    Display* x = state->display.get();
    state->loop = &loop;
    state->root = DefaultRootWindow(x);
    XDisplayKeycodes(x, &state->minKeycode, &state->maxKeycode);
    state->layout = readModifierLayout(x);
    Bool detectable = False;
    state->detectableAutoRepeat = XkbSetDetectableAutoRepeat(x, True, &detectable) && detectable;
    State* events = state.get();
    state->watch = loop.watchReadable(ConnectionNumber(x), [events] { events->processEvents(); });
    state->processEvents();
    return std::unique_ptr<X11GlobalHotKeys>(new X11GlobalHotKeys(std::move(state)));
}

X11GlobalHotKeys::X11GlobalHotKeys(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11GlobalHotKeys::~X11GlobalHotKeys() {
    state_->ungrabAll();
}

Result<GlobalHotKeys::Registration, HotKeyRefusal> X11GlobalHotKeys::registerHotKey(
    std::string_view, KeyCombination combination, std::function<void()> pressed) {
    return state_->add(combination, std::move(pressed));
}

void X11GlobalHotKeys::unregisterHotKey(Registration registration) {
    state_->remove(registration);
}

}  // namespace quorvik::platform::desktop
