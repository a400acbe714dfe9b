// Hoopforge: whether the Qt window's native window was destroyed from outside
#pragma once

#include <QByteArray>
#include <QWindow>

namespace hoopforge::window {

// Whether the native event `message` of kind `type` says that the native
// window `window` is gone: destroyed by another program, while the window
// object still stands. Only the X Window System reports this; elsewhere a
// window cannot be destroyed from outside and the answer is always false.
bool native_window_destroyed(const QByteArray& type, const void* message, WId window);

} // namespace hoopforge::window
