#pragma once

#include <QByteArray>
#include <QWindow>

// Whether the native event `message` of kind `type` says that the native
// window `window` is gone: destroyed by another program, while the window
// object still stands. Only the X Window System reports this; elsewhere a
// window cannot be destroyed from outside and the answer is always false.
bool native_window_destroyed(const QByteArray& type, const void* message, WId window);
