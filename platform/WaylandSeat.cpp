/*
 * Asks the Wayland compositor whether it announces a seat and, if it surely does not, sets an
 * environment variable that steers Qt's input method. guardTextInput checks the environment first
 * and calls probe only when Qt is expected to pick Wayland. probe loads the client library at run
 * time, opens a short connection of its own, collects the announced globals through a listener and
 * closes everything again. Any step that fails gives Unknown, which changes nothing.
 */
#include "platform/WaylandSeat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <dlfcn.h>

namespace waylandseat {
namespace {

// The few entry points of the Wayland client library that listing the
// compositor's globals needs. The library is loaded only when it is there,
// so that the program does not depend on it elsewhere.
struct WaylandClient {
    using Connect = void* (*)(const char*);
    using Disconnect = void (*)(void*);
    using Roundtrip = int (*)(void*);
    using MarshalConstructor = void* (*)(void*, std::uint32_t, const void*, ...);
    using AddListener = int (*)(void*, void (**)(void), void*);
    using Destroy = void (*)(void*);

    // The null defaults make usable() false when the library cannot be loaded.
    void* library = nullptr;
    Connect connect = nullptr;
    Disconnect disconnect = nullptr;
    Roundtrip roundtrip = nullptr;
    MarshalConstructor marshalConstructor = nullptr;
    AddListener addListener = nullptr;
    Destroy destroy = nullptr;
    const void* registryInterface = nullptr;

    WaylandClient()
    {
        library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        // dlsym gives null for a name it does not find; usable() tests all of them together before
        // any is called.
        connect = reinterpret_cast<Connect>(::dlsym(library, "wl_display_connect"));
        disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "wl_display_disconnect"));
        roundtrip = reinterpret_cast<Roundtrip>(::dlsym(library, "wl_display_roundtrip"));
        marshalConstructor = reinterpret_cast<MarshalConstructor>(::dlsym(library, "wl_proxy_marshal_constructor"));
        addListener = reinterpret_cast<AddListener>(::dlsym(library, "wl_proxy_add_listener"));
        destroy = reinterpret_cast<Destroy>(::dlsym(library, "wl_proxy_destroy"));
        registryInterface = ::dlsym(library, "wl_registry_interface");
    }

    ~WaylandClient()
    {
        if (library)
            ::dlclose(library);
    }

    // A copy would close the same library handle a second time.
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;

    bool usable() const
    {
        return connect && disconnect && roundtrip && marshalConstructor && addListener && destroy && registryInterface;
    }
};

// wl_display.get_registry
constexpr std::uint32_t kGetRegistry = 1;

void onGlobal(void* data, void*, std::uint32_t, const char* interface, std::uint32_t)
{
    if (interface && std::strcmp(interface, "wl_seat") == 0)
        *static_cast<bool*>(data) = true;
}

// The listener needs a function for this event too, since the library calls through the slot of
// whichever event arrives.
void onGlobalRemove(void*, void*, std::uint32_t) {}

// The layout of wl_registry_listener: one function per event, in order.
struct RegistryListener {
    void (*global)(void*, void*, std::uint32_t, const char*, std::uint32_t);
    void (*globalRemove)(void*, void*, std::uint32_t);
};

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a shorter text, so "way" simply compares unequal, while
    // "wayland-egl" matches "wayland".
    return text.substr(0, prefix.size()) == prefix;
}

// Whether Qt will pick its Wayland platform: asked for by name, or left to
// choose in a Wayland session.
bool waylandPlatformAhead()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A platform asked for by name decides alone: "xcb" gives false even inside a Wayland session.
    if (platform && *platform)
        return startsWith(platform, "wayland");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (session && std::string_view(session) == "wayland");
}

} // namespace

Seat probe()
{
    // Declared first and so destroyed last: the library stays loaded until the connection is
    // closed.
    const WaylandClient client;
    if (!client.usable())
        return Seat::Unknown;
    void* display = client.connect(nullptr);
    if (!display)
        return Seat::Unknown;
    bool seat = false;
    // The library keeps the pointer to the listener instead of copying it; static storage keeps it
    // valid.
    static const RegistryListener listener{onGlobal, onGlobalRemove};
    void* registry = client.marshalConstructor(display, kGetRegistry, client.registryInterface, nullptr);
    Seat result = Seat::Unknown;
    if (registry) {
        // The listener must be in place before the round trip, which is when the globals are
        // delivered; seat is written through the pointer passed here.
        client.addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener*>(&listener)),
                           &seat);
        // Absent is claimed only after a complete round trip, because a broken connection may have
        // ended before the seat was announced.
        if (client.roundtrip(display) >= 0)
            result = seat ? Seat::Present : Seat::Absent;
        // The registry belongs to the connection, so it is destroyed before the disconnect.
        client.destroy(registry);
    }
    client.disconnect(display);
    return result;
}

void guardTextInput()
{
    const char* chosen = std::getenv("QT_IM_MODULE");
    if ((chosen && *chosen) || !waylandPlatformAhead())
        return;
    // The last argument allows overwriting, which matters when the variable exists but is empty; a
    // value that is not empty has already returned above.
    if (probe() == Seat::Absent)
        ::setenv("QT_IM_MODULE", "compose", 1);
}

} // namespace waylandseat
