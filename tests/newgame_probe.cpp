// Hoopforge: the Windows window's probe, for its checks under Wine
// Drives a running hoopforge.exe from another process, through Win32 alone,
// as a user's tools see it:
//   newgame_probe layout         its client area and each control where the
//                                layout table puts them, at the screen's density
//   newgame_probe press N logo   N presses of Randomize by click, each filling
//                                every box and showing a logo on the screen
//   newgame_probe press N blank  the same, the picture left blank
//   newgame_probe close          closes it as its close box does
//   newgame_probe answer TEXT    presses the button TEXT (without its &) of
//                                another program's dialog, as the installer's
// Waits 60 seconds at most for the window; exits 0 when everything held.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "layout/newgame_layout.h"
#include "platform/utf8.h"
#include "window_win32/newgame.h"

namespace {

using namespace hoopforge;
using hoopforge::platform::utf16;

int failures = 0;

void fail(const std::string& what)
{
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

template <class Condition> bool wait_for(Condition done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

HWND find_window()
{
    HWND window = nullptr;
    wait_for(
        [&] {
            window = ::FindWindowW(utf16(layout::newgame.name).c_str(), utf16(layout::newgame.title).c_str());
            return window != nullptr && ::IsWindowVisible(window);
        },
        60);
    return window;
}

std::wstring text_of(HWND window)
{
    wchar_t text[512] {};
    ::SendMessageTimeoutW(
        window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

std::wstring class_of(HWND window)
{
    wchar_t name[64] {};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

layout::rect rect_in(HWND window, HWND parent)
{
    RECT at {};
    ::GetWindowRect(window, &at);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&at), 2);
    return {at.left, at.top, at.right - at.left, at.bottom - at.top};
}

// The table's pixels at 96 dots per inch, scaled to the window's density.
UINT dpi = USER_DEFAULT_SCREEN_DPI;

int scaled(int twips)
{
    return ::MulDiv(layout::pixels(twips), static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

layout::rect scaled(const layout::rect& twips)
{
    return {scaled(twips.left), scaled(twips.top), scaled(twips.width), scaled(twips.height)};
}

std::string shown(const layout::rect& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4d %4d %4d %4d", r.left, r.top, r.width, r.height);
    return text;
}

HWND control_named(HWND window, std::string_view name)
{
    return ::GetDlgItem(
        window, window_win32::control_id(static_cast<std::size_t>(layout::find(name) - layout::controls.data())));
}

// Scrolled to its end, the scrolling window shows Randomize whole, where a
// click at its middle presses it; and back at the start, the name's box.
void check_reach(HWND window)
{
    const HWND button = control_named(window, "Command2"), name = control_named(window, "nametxt");
    RECT client {};
    ::GetClientRect(window, &client);
    const auto inside = [&](HWND control) {
        RECT at {};
        ::GetWindowRect(control, &at);
        ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&at), 2);
        POINT middle {(at.left + at.right) / 2, (at.top + at.bottom) / 2};
        ::ClientToScreen(window, &middle);
        return at.left >= 0 && at.top >= 0 && at.right <= client.right && at.bottom <= client.bottom
            && ::WindowFromPoint(middle) == control;
    };
    // The scrolled client's far corner, where the table's is at the end.
    const auto end_shown = [&] {
        const layout::rect picture = rect_in(control_named(window, "Picture1"), window);
        const layout::rect at = scaled(layout::find("Picture1")->at), table = scaled(layout::newgame.client);
        return picture.left - at.left + table.width == std::min<LONG>(client.right, table.width)
            && picture.top - at.top + table.height == std::min<LONG>(client.bottom, table.height);
    };
    for (const int bar : {WM_HSCROLL, WM_VSCROLL})
        ::SendMessageTimeoutW(window, static_cast<UINT>(bar), SB_BOTTOM, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    const bool end = wait_for([&] { return end_shown() && inside(button); }, 5);
    std::printf("scrolled to the end, the table's client area ends at the window's, Randomize %s\n",
        end ? "shown whole" : "NOT SHOWN WHOLE");
    if (!end)
        fail("scrolled to its end, the window does not show the end of the client area and Randomize whole");
    for (const int bar : {WM_HSCROLL, WM_VSCROLL})
        ::SendMessageTimeoutW(window, static_cast<UINT>(bar), SB_TOP, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    if (!wait_for([&] { return inside(name); }, 5))
        fail("scrolled back to its start, the window does not show the name's box");

    // From there Tab, as a keyboard's, walks on to Randomize (where the focus
    // may start), which then shows whole.
    const auto focused = [&] {
        GUITHREADINFO info {};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
        return info.hwndFocus;
    };
    for (int step = 0; step < static_cast<int>(layout::controls.size()) && (step == 0 || focused() != button); ++step) {
        const HWND from = focused();
        ::PostMessageW(from, WM_KEYDOWN, VK_TAB, 0x000f0001);
        ::PostMessageW(from, WM_KEYUP, VK_TAB, 0xc00f0001);
        wait_for([&] { return focused() != from; }, 2);
    }
    const bool tabbed = focused() == button && wait_for([&] { return inside(button); }, 5);
    std::printf("Tab to Randomize: %s\n", tabbed ? "shown whole" : "NOT SHOWN WHOLE");
    if (!tabbed)
        fail("Tab did not bring Randomize into view");
}

int check_layout(HWND window)
{
    // At the screen's density: the window is aware of each monitor's.
    dpi = ::GetDpiForWindow(window);
    const HDC screen = ::GetDC(nullptr);
    const int screen_dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    std::printf("at %u dots per inch\n", dpi);
    // The manifest's awareness of each monitor's density.
    const DPI_AWARENESS awareness = ::GetAwarenessFromDpiAwarenessContext(::GetWindowDpiAwarenessContext(window));
    if (awareness != DPI_AWARENESS_PER_MONITOR_AWARE)
        fail("the window is not aware of each monitor's density but " + std::to_string(awareness));
    if (static_cast<int>(dpi) != screen_dpi)
        fail("the window is at " + std::to_string(dpi) + " dots per inch, the screen at " + std::to_string(screen_dpi));
    RECT client {};
    ::GetClientRect(window, &client);
    POINT origin {0, 0};
    ::ClientToScreen(window, &origin);
    const layout::rect area {origin.x, origin.y, client.right, client.bottom};
    const layout::rect table = scaled(layout::newgame.client);
    std::printf("%-12s %s   table %s\n", "client area", shown(area).c_str(), shown(table).c_str());
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    if (style & (WS_THICKFRAME | WS_MAXIMIZEBOX))
        fail("the window can be resized");
    // Where the screen is too small for it, the window fits the screen and
    // scrolls over the table's client area: each control is then where the
    // table puts it in what scrolls.
    POINT scrolled {};
    if (style & (WS_HSCROLL | WS_VSCROLL)) {
        RECT frame {};
        ::GetWindowRect(window, &frame);
        MONITORINFO monitor {sizeof monitor, {}, {}, 0};
        ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        std::printf("scrolls over %d x %d, the window %ld x %ld on a screen of %ld x %ld\n", table.width, table.height,
            frame.right - frame.left, frame.bottom - frame.top, work.right - work.left, work.bottom - work.top);
        if (frame.left < work.left || frame.top < work.top || frame.right > work.right || frame.bottom > work.bottom)
            fail("the scrolling window does not fit the screen");
        // How far it is scrolled, from the picture (the other controls are held to it below).
        const layout::rect picture = rect_in(control_named(window, "Picture1"), window);
        scrolled = {scaled(layout::find("Picture1")->at.left) - picture.left,
            scaled(layout::find("Picture1")->at.top) - picture.top};
        if (((style & WS_HSCROLL) == 0 && client.right != table.width)
            || ((style & WS_VSCROLL) == 0 && client.bottom != table.height))
            fail("the window is cut off where it does not scroll");
    } else if (area != table) {
        fail("the client area is not the table's");
    }

    int placed = 0;
    for (std::size_t i = 0; i < layout::controls.size(); ++i) {
        const layout::control& c = layout::controls[i];
        const std::string name(c.name);
        const HWND control = ::GetDlgItem(window, window_win32::control_id(i));
        if (control == nullptr) {
            fail(name + " is missing");
            continue;
        }
        const LONG style = ::GetWindowLongW(control, GWL_STYLE);
        const std::wstring type = class_of(control);
        bool right = false;
        switch (c.kind) {
        case layout::kind::box:
            right = _wcsicmp(type.c_str(), L"Edit") == 0 && (style & ES_READONLY) && !(style & ES_MULTILINE);
            break;
        case layout::kind::report:
            right = _wcsicmp(type.c_str(), L"Edit") == 0 && (style & ES_READONLY) && (style & ES_MULTILINE)
                && text_of(control).empty();
            break;
        case layout::kind::caption:
        case layout::kind::picture:
            right = _wcsicmp(type.c_str(), L"Static") == 0 && text_of(control) == utf16(c.text);
            break;
        case layout::kind::command:
            right = _wcsicmp(type.c_str(), L"Button") == 0 && (style & 0x0f) == BS_DEFPUSHBUTTON
                && text_of(control) == utf16(c.text);
            break;
        }
        if (!right)
            fail(name + " is not the control the table makes");
        if (((style & WS_TABSTOP) != 0) != (c.tab >= 0))
            fail(name + (c.tab >= 0 ? " takes no Tab" : " takes Tab"));

        // A caption keeps its left, top and height, and may grow to the right
        // into its room where the face needs it (its text is measured in the
        // window's own process, by newgame_win32_test: fonts are per process).
        layout::rect at = rect_in(control, window);
        at.left += scrolled.x;
        at.top += scrolled.y;
        const layout::rect wanted = scaled(c.at);
        bool same = at == wanted;
        if (c.kind == layout::kind::caption)
            same = at.left == wanted.left && at.top == wanted.top && at.height == wanted.height
                && at.width >= wanted.width && at.width <= scaled(layout::caption_room(c));
        std::printf("%-12s %s   table %s%s\n", name.c_str(), shown(at).c_str(), shown(wanted).c_str(),
            at == wanted ? ""
                : same   ? "   grown into its room"
                         : "   DIFFERS");
        if (same)
            ++placed;
        else
            fail(name + " is not where the table puts it");
    }
    std::printf("%d of %zu controls where the table puts them\n", placed, layout::controls.size());
    if (style & (WS_HSCROLL | WS_VSCROLL))
        check_reach(window);
    return failures == 0 ? 0 : 1;
}

// Whether the picture on the screen shows anything but its ground.
bool picture_drawn(HWND picture)
{
    RECT at {};
    ::GetWindowRect(picture, &at);
    const int width = at.right - at.left, height = at.bottom - at.top;
    const HDC screen = ::GetDC(nullptr);
    const HDC copy = ::CreateCompatibleDC(screen);
    BITMAPINFO info {};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(copy, bitmap);
    ::BitBlt(copy, 0, 0, width, height, screen, at.left, at.top, SRCCOPY);
    const auto ground = layout::newgame.picture_ground;
    const DWORD ground_pixel = DWORD {ground.red} << 16 | DWORD {ground.green} << 8 | ground.blue;
    const auto* pixel = static_cast<const DWORD*>(bits);
    const bool drawn
        = std::any_of(pixel, pixel + width * height, [&](DWORD p) { return (p & 0xffffff) != ground_pixel; });
    ::SelectObject(copy, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(copy);
    ::ReleaseDC(nullptr, screen);
    return drawn;
}

int press(HWND window, int presses, bool logo)
{
    const auto control = [&](std::string_view name) {
        return ::GetDlgItem(
            window, window_win32::control_id(static_cast<std::size_t>(layout::find(name) - layout::controls.data())));
    };
    const HWND button = control("Command2"), picture = control("Picture1");
    std::wstring last;
    for (int i = 0; i < presses; ++i) {
        DWORD_PTR ignored = 0;
        if (!::SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored)) {
            fail("the window does not answer a press");
            return 1;
        }
        for (const layout::control* box : layout::boxes)
            if (text_of(control(box->name)).empty())
                fail("press " + std::to_string(i + 1) + " left " + std::string(box->name) + " empty");
        const std::wstring name = text_of(control("nametxt")) + text_of(control("turnoverstxt"));
        if (name == last)
            fail("press " + std::to_string(i + 1) + " showed the same prospect again");
        last = name;
        // The picture is drawn when the window next paints.
        if (wait_for([&] { return picture_drawn(picture) == logo; }, 5))
            continue;
        fail("press " + std::to_string(i + 1) + (logo ? " showed no logo" : " did not leave the picture blank"));
    }
    if (!::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr))
        fail("the window stopped answering");
    RECT frame {}, shown {};
    ::GetWindowRect(window, &frame);
    ::GetWindowRect(picture, &shown);
    std::printf("%d presses, every box filled, the picture %s\n", presses, logo ? "showing a logo" : "blank");
    std::printf("window at %ld %ld %ld %ld, picture at %ld %ld %ld %ld\n", frame.left, frame.top,
        frame.right - frame.left, frame.bottom - frame.top, shown.left, shown.top, shown.right - shown.left,
        shown.bottom - shown.top);
    return failures == 0 ? 0 : 1;
}

// The button of a visible top-level window whose text, its & taken out, is `text`.
HWND find_button(const std::wstring& text)
{
    struct search {
        const std::wstring& text;
        HWND found = nullptr;
    } wanted {text};
    ::EnumWindows(
        [](HWND top, LPARAM data) -> BOOL {
            if (!::IsWindowVisible(top))
                return TRUE;
            ::EnumChildWindows(
                top,
                [](HWND child, LPARAM data) -> BOOL {
                    auto& wanted = *reinterpret_cast<search*>(data);
                    std::wstring shown = text_of(child);
                    std::erase(shown, L'&');
                    if (_wcsicmp(class_of(child).c_str(), L"Button") != 0 || shown != wanted.text
                        || !::IsWindowVisible(child) || !::IsWindowEnabled(child))
                        return TRUE;
                    wanted.found = child;
                    return FALSE;
                },
                data);
            return reinterpret_cast<search*>(data)->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

int answer(const std::string& text)
{
    HWND button = nullptr;
    if (!wait_for([&] { return (button = find_button(utf16(text))) != nullptr; }, 60)) {
        fail("no dialog offers " + text);
        return 1;
    }
    wchar_t title[256] {};
    ::GetWindowTextW(::GetAncestor(button, GA_ROOT), title, static_cast<int>(std::size(title)));
    std::printf("pressed %s in \"%ls\"", text.c_str(), title);
    // What the dialog says, as a message box says it.
    ::EnumChildWindows(
        ::GetAncestor(button, GA_ROOT),
        [](HWND child, LPARAM) -> BOOL {
            if (_wcsicmp(class_of(child).c_str(), L"Static") == 0 && ::IsWindowVisible(child)
                && !text_of(child).empty())
                std::printf(": %ls", text_of(child).c_str());
            return TRUE;
        },
        0);
    std::printf("\n");
    ::PostMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
        reinterpret_cast<LPARAM>(button));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "answer" && argc == 3)
        return answer(argv[2]);
    const HWND window = find_window();
    if (window == nullptr) {
        std::printf("FAIL: no visible window of class %s\n", std::string(layout::newgame.name).c_str());
        return 1;
    }
    if (mode == "layout")
        return check_layout(window);
    if (mode == "press" && argc == 4)
        return press(window, std::atoi(argv[2]), std::string_view(argv[3]) == "logo");
    if (mode == "close") {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        return wait_for([&] { return !::IsWindow(window); }, 30) ? 0 : 1;
    }
    std::printf("usage: newgame_probe layout | press N logo|blank | close | answer TEXT\n");
    return 2;
}
