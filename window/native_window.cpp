// Hoopforge: whether the Qt window's native window was destroyed from outside
#include "native_window.h"

#include <cstdint>
#include <cstring>

namespace hoopforge::window {

bool native_window_destroyed(const QByteArray& type, const void* message, WId window)
{
    if (type != "xcb_generic_event_t")
        return false;
    // The event as it came over the wire, a layout X has kept since its first
    // version: the code in byte 0, the destroyed window in bytes 8 to 11. A
    // copy sent by another program has the code's top bit set and destroys
    // nothing, so it does not count.
    constexpr std::uint8_t destroy_notify = 17;
    const auto* bytes = static_cast<const unsigned char*>(message);
    if (bytes[0] != destroy_notify)
        return false;
    std::uint32_t destroyed = 0;
    std::memcpy(&destroyed, bytes + 8, sizeof destroyed);
    return destroyed == window;
}

} // namespace hoopforge::window
