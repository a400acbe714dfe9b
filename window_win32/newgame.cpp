// Hoopforge: the Windows window newgame, in Win32 alone, placed from the layout table
#include "window_win32/newgame.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <system_error>
#include <tuple>
#include <utility>

#include "generation/fields.h"
#include "generation/record.h"
#include "logo_file/logo_file.h"
#include "platform/utf8.h"

namespace hoopforge::window_win32 {

namespace {

using layout::controls;
using layout::kind;
// The form in the layout table, which this window is.
constexpr const layout::form& table = layout::newgame;

std::size_t index_of(const layout::control* c)
{
    return static_cast<std::size_t>(c - controls.data());
}

const std::size_t command_index = index_of(layout::find("Command2"));
const std::size_t picture_index = index_of(layout::find("Picture1"));

COLORREF colour_ref(layout::colour c)
{
    return RGB(c.red, c.green, c.blue);
}

const std::wstring& class_name()
{
    static const std::wstring name = platform::utf16(table.name);
    return name;
}

constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The program's icon, resource 1 of its own file (see hoopforge.rc.in).
void register_class(WNDPROC procedure)
{
    static const ATOM atom = [procedure] {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW window_class {};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = instance;
        window_class.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
        window_class.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
            ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        window_class.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        window_class.lpszClassName = class_name().c_str();
        return ::RegisterClassExW(&window_class);
    }();
    if (atom == 0)
        throw std::system_error(
            static_cast<int>(::GetLastError()), std::system_category(), "cannot register the window");
}

// Whether a face of that name is installed, not stood in for by another.
bool face_installed(const std::wstring& face)
{
    LOGFONTW wanted {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    const HDC dc = ::GetDC(nullptr);
    bool found = false;
    ::EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, dc);
    return found;
}

std::wstring window_text(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

SIZE text_extent(HDC dc, HFONT font, const std::wstring& text)
{
    const HGDIOBJ old = ::SelectObject(dc, font);
    SIZE extent {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, old);
    return extent;
}

} // namespace

newgame::newgame(random_source& source, logo_folder logos, std::filesystem::path copies)
    : source_(source)
    , logos_(std::move(logos))
    , copies_(std::move(copies))
{
    for (std::size_t i = 0; i < layout::boxes.size(); ++i) {
        shows_[i] = &field_named(layout::boxes[i]->shows);
        if (!layout::boxes[i]->then.empty())
            then_[i] = &field_named(layout::boxes[i]->then);
    }
    const INITCOMMONCONTROLSEX common {sizeof common, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&common);
    register_class(&procedure);
    window_
        = ::CreateWindowExW(0, class_name().c_str(), platform::utf16(table.title).c_str(), window_style, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "cannot make the window");
    // Until here the window's messages went to Windows's own handling.
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    try {
        ground_ = ::CreateSolidBrush(colour_ref(table.ground));
        box_ground_ = ::CreateSolidBrush(colour_ref(table.box_ground));
        report_ground_ = ::CreateSolidBrush(colour_ref(table.report_ground));
        picture_ground_ = ::CreateSolidBrush(colour_ref(table.picture_ground));
        make_controls();
        place(::GetDpiForWindow(window_));
        focus_ = controls_[command_index];
    } catch (...) {
        release();
        throw;
    }
}

newgame::~newgame()
{
    release();
}

void newgame::release()
{
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    release_fonts();
    for (HBRUSH* brush : {&ground_, &box_ground_, &report_ground_, &picture_ground_})
        if (*brush != nullptr)
            ::DeleteObject(std::exchange(*brush, nullptr));
}

HWND newgame::control(std::string_view name) const
{
    const layout::control* c = layout::find(name);
    return c != nullptr ? controls_[index_of(c)] : nullptr;
}

void newgame::show(int how)
{
    ::ShowWindow(window_, how);
    ::SetFocus(focus_);
    // The focus shows from the start, as Space presses Randomize from the start.
    ::SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    ::UpdateWindow(window_);
}

void newgame::make_controls()
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Made in Tab order, since Windows walks the controls in the order they
    // were made; those without a Tab stop after them.
    std::array<std::size_t, controls.size()> order;
    std::iota(order.begin(), order.end(), std::size_t {0});
    std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        const auto place = [](std::size_t i) { return controls[i].tab < 0 ? INT_MAX : controls[i].tab; };
        return place(a) < place(b);
    });
    for (const std::size_t i : order) {
        const layout::control& c = controls[i];
        const wchar_t* control_class = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        std::wstring text = platform::utf16(c.text);
        switch (c.kind) {
        case kind::box:
            control_class = L"EDIT";
            style |= WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
            text.clear(); // its caption's words are its name, not its text
            break;
        case kind::report:
            control_class = L"EDIT";
            style |= WS_BORDER | ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL;
            text.clear();
            break;
        case kind::caption:
            style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
            break;
        case kind::picture:
            style |= SS_OWNERDRAW; // its text is its name for screen readers
            break;
        case kind::command:
            control_class = L"BUTTON";
            style |= BS_DEFPUSHBUTTON;
            break;
        }
        if (c.tab >= 0)
            style |= WS_TABSTOP;
        controls_[i] = ::CreateWindowExW(0, control_class, text.c_str(), style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id(i))), instance, nullptr);
        if (controls_[i] == nullptr)
            throw std::system_error(
                static_cast<int>(::GetLastError()), std::system_category(), "cannot make the window's controls");
    }

    // One tooltip for each box, shown where the box is too narrow for its
    // text, and one for the picture; their texts are asked for as they show.
    tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != kind::box && controls[i].kind != kind::picture)
            continue;
        TTTOOLINFOW tool {};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(controls_[i]);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void newgame::release_fonts()
{
    for (HFONT font : smaller_fonts_)
        ::DeleteObject(font);
    smaller_fonts_.clear();
    for (HFONT* font : {&system_font_, &caption_font_})
        if (*font != nullptr)
            ::DeleteObject(std::exchange(*font, nullptr));
}

void newgame::place(UINT dpi)
{
    dpi_ = dpi;
    const auto scaled
        = [dpi](int twips) { return ::MulDiv(layout::pixels(twips), static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); };

    // The boxes and the button take the system's face; the captions the
    // form's, bold, where it is installed, else the system's.
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    const HFONT old_system = system_font_, old_caption = caption_font_;
    std::vector<HFONT> old_smaller = std::exchange(smaller_fonts_, {});
    system_font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
    LOGFONTW caption = metrics.lfMessageFont;
    if (const std::wstring face = platform::utf16(table.caption_face); face_installed(face)) {
        std::fill(std::begin(caption.lfFaceName), std::end(caption.lfFaceName), L'\0');
        face.copy(caption.lfFaceName, LF_FACESIZE - 1);
    }
    caption.lfHeight = -static_cast<LONG>(std::lround(table.caption_points * dpi / 72));
    caption.lfWeight = FW_BOLD;
    caption_font_ = ::CreateFontIndirectW(&caption);

    // The client area the table's size where the screen has room; else the
    // window fits the screen and scrolls over it.
    content_ = {scaled(table.client.width), scaled(table.client.height)};
    const RECT client {scaled(table.client.left), scaled(table.client.top), scaled(table.client.left) + content_.cx,
        scaled(table.client.top) + content_.cy};
    RECT frame = client;
    ::AdjustWindowRectExForDpi(&frame, window_style, FALSE, 0, dpi);
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const LONG room_width = work.right - work.left, room_height = work.bottom - work.top;
    // The frame's measure leaves the scroll bars out: they are added here.
    const LONG bar_width = ::GetSystemMetricsForDpi(SM_CXVSCROLL, dpi),
               bar_height = ::GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
    bool across = false, down = false;
    for (int pass = 0; pass < 2; ++pass) { // a bar of one kind takes room the other may then need
        down = down || frame.bottom - frame.top + (across ? bar_height : 0) > room_height;
        across = across || frame.right - frame.left + (down ? bar_width : 0) > room_width;
    }
    const DWORD style = window_style | (down ? WS_VSCROLL : 0) | (across ? WS_HSCROLL : 0);
    ::SetWindowLongPtrW(window_, GWL_STYLE, style | (::GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE));
    const layout::rect placed = layout::placement(
        {frame.left, frame.top, std::min(frame.right - frame.left + (down ? bar_width : 0), room_width),
            std::min(frame.bottom - frame.top + (across ? bar_height : 0), room_height)},
        {work.left, work.top, room_width, room_height});
    ::SetWindowPos(window_, nullptr, placed.left, placed.top, placed.width, placed.height,
        SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    scrolled_ = {};
    set_scroll_ranges();

    for (std::size_t i = 0; i < controls.size(); ++i) {
        const layout::rect& at = controls[i].at;
        ::SetWindowPos(controls_[i], nullptr, scaled(at.left), scaled(at.top), scaled(at.width), scaled(at.height),
            SWP_NOZORDER | SWP_NOACTIVATE);
        const HFONT font = controls[i].kind == kind::caption ? caption_font_ : system_font_;
        ::SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The thinnest margins, so that a 25-pixel box still shows three digits whole.
        if (controls[i].kind == kind::box)
            ::SendMessageW(controls_[i], EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                MAKELPARAM(scaled(layout::twips_per_pixel), scaled(layout::twips_per_pixel)));
    }
    fit_captions();
    ::SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, scaled(6000));
    for (HFONT font : old_smaller)
        ::DeleteObject(font);
    for (HFONT font : {old_system, old_caption})
        if (font != nullptr)
            ::DeleteObject(font);
    if (!logo_file_.empty())
        show_logo(logo_file_); // drawn again at the new size
    ::InvalidateRect(window_, nullptr, TRUE);
}

void newgame::fit_captions()
{
    const auto scaled = [this](int twips) {
        return ::MulDiv(layout::pixels(twips), static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
    };
    const HDC dc = ::GetDC(window_);
    for (const layout::control* c : layout::captions) {
        const HWND caption = controls_[index_of(c)];
        const std::wstring text = platform::utf16(c->text);
        LONG needed = text_extent(dc, caption_font_, text).cx;
        int width = scaled(c->at.width);
        if (needed <= width)
            continue;
        width = std::max(width, std::min(static_cast<int>(needed), scaled(layout::caption_room(*c))));
        ::SetWindowPos(caption, nullptr, 0, 0, width, scaled(c->at.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Only where even the free space is too narrow does the face get smaller.
        LOGFONTW smaller {};
        ::GetObjectW(caption_font_, sizeof smaller, &smaller);
        for (double points = table.caption_points; needed > width && points > table.smallest_caption_points;) {
            points -= table.caption_shrink_points;
            smaller.lfHeight = -static_cast<LONG>(std::lround(points * dpi_ / 72));
            const HFONT font = ::CreateFontIndirectW(&smaller);
            smaller_fonts_.push_back(font);
            needed = text_extent(dc, font, text).cx;
            ::SendMessageW(caption, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    ::ReleaseDC(window_, dc);
}

// Each bar over the table's client area, a page what shows of it; twice, as
// a bar that shows or hides changes what shows.
void newgame::set_scroll_ranges()
{
    const LONG style = ::GetWindowLongW(window_, GWL_STYLE);
    for (int pass = 0; pass < 2; ++pass) {
        RECT client {};
        ::GetClientRect(window_, &client);
        for (const auto& [bar, flag, size, page] : {std::tuple {SB_HORZ, WS_HSCROLL, content_.cx, client.right},
                 std::tuple {SB_VERT, WS_VSCROLL, content_.cy, client.bottom}}) {
            SCROLLINFO info {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                (style & flag) ? static_cast<int>(size) - 1 : 0,
                (style & flag) ? static_cast<UINT>(std::min(page, size)) : 0, 0, 0};
            ::SetScrollInfo(window_, bar, &info, TRUE);
        }
    }
}

// A line of scrolling: a box's height.
int newgame::scroll_line() const
{
    return ::MulDiv(layout::pixels(layout::boxes.front()->at.height), static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

void newgame::scroll_to(POINT to)
{
    RECT client {};
    ::GetClientRect(window_, &client);
    to.x = std::clamp(to.x, 0L, std::max(0L, content_.cx - client.right));
    to.y = std::clamp(to.y, 0L, std::max(0L, content_.cy - client.bottom));
    if (to.x == scrolled_.x && to.y == scrolled_.y)
        return;
    ::ScrollWindowEx(window_, scrolled_.x - to.x, scrolled_.y - to.y, nullptr, nullptr, nullptr, nullptr,
        SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    scrolled_ = to;
    ::SetScrollPos(window_, SB_HORZ, to.x, TRUE);
    ::SetScrollPos(window_, SB_VERT, to.y, TRUE);
}

void newgame::on_scroll(int bar, WORD request)
{
    SCROLLINFO info {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(window_, bar, &info);
    const int line = scroll_line();
    int at = info.nPos;
    switch (request) {
    case SB_LINEUP:
        at -= line;
        break;
    case SB_LINEDOWN:
        at += line;
        break;
    case SB_PAGEUP:
        at -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        at += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        at = info.nTrackPos;
        break;
    case SB_TOP:
        at = 0;
        break;
    case SB_BOTTOM:
        at = info.nMax;
        break;
    default:
        return;
    }
    scroll_to(bar == SB_VERT ? POINT {scrolled_.x, at} : POINT {at, scrolled_.y});
}

void newgame::scroll_into_view(HWND control)
{
    RECT at {}, client {};
    ::GetWindowRect(control, &at);
    ::MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&at), 2);
    ::GetClientRect(window_, &client);
    POINT to = scrolled_;
    if (at.right > client.right)
        to.x += std::min(at.right - client.right, at.left);
    else if (at.left < 0)
        to.x += at.left;
    if (at.bottom > client.bottom)
        to.y += std::min(at.bottom - client.bottom, at.top);
    else if (at.top < 0)
        to.y += at.top;
    scroll_to(to);
}

void newgame::randomize()
{
    display(newprospect(source_, logos_));
}

void newgame::display(const prospect& p)
{
    for (std::size_t i = 0; i < layout::boxes.size(); ++i) {
        const std::string shown = layout::box_text(*shows_[i], then_[i], p);
        if (std::wstring text = platform::utf16(shown); text != shown_[i]) {
            ::SetWindowTextW(controls_[index_of(layout::boxes[i])], text.c_str());
            shown_[i] = std::move(text);
        }
    }
    show_logo(picture_file(p.logo));
}

std::filesystem::path newgame::picture_file(const std::string& logo) const
{
    if (logo.empty())
        return {};
    std::filesystem::path file(platform::utf16(logo));
    const std::string& folder = logos_.folder();
    std::error_code unreachable;
    if (!copies_.empty() && logo.starts_with(folder)
        && !std::filesystem::exists(std::filesystem::symlink_status(file, unreachable)))
        file = copies_ / platform::utf16(logo.substr(folder.size()));
    return file;
}

void newgame::show_logo(const std::filesystem::path& file)
{
    const HWND picture = controls_[picture_index];
    logo_file_ = file;
    logo_ = {};
    logo_note_.clear();
    ::InvalidateRect(picture, nullptr, FALSE);
    if (file.empty())
        return;
    const logo_file read = read_logo_file(file);
    std::string why = read.why;
    if (why.empty()) {
        RECT room {};
        ::GetClientRect(picture, &room);
        logo_ = decoder_.decode(read.bytes, {room.right, room.bottom}, why);
    }
    if (logo_) {
        logo_note_ = window_text(picture);
        return;
    }
    const std::string message = could_not_show(platform::utf8(file.native()), why);
    logo_note_ = platform::utf16(message);
    std::fprintf(stderr, "hoopforge: %s\n", message.c_str());
    std::fflush(stderr);
}

bool newgame::fits(HWND box, const std::wstring& text) const
{
    RECT room {};
    ::SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    const HDC dc = ::GetDC(box);
    const LONG needed = text_extent(dc, system_font_, text).cx;
    ::ReleaseDC(box, dc);
    return needed <= room.right - room.left;
}

void newgame::draw_picture(const DRAWITEMSTRUCT& item) const
{
    ::FillRect(item.hDC, &item.rcItem, picture_ground_);
    if (!logo_)
        return;
    const SIZE size = logo_.size();
    const int left = (item.rcItem.right - item.rcItem.left - size.cx) / 2;
    const int top = (item.rcItem.bottom - item.rcItem.top - size.cy) / 2;
    const HDC source = ::CreateCompatibleDC(item.hDC);
    const HGDIOBJ old = ::SelectObject(source, logo_.handle());
    const BLENDFUNCTION blend {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(item.hDC, left, top, size.cx, size.cy, source, 0, 0, size.cx, size.cy, blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void newgame::move_focus(HWND to)
{
    if (to == nullptr)
        return;
    scroll_into_view(to);
    ::SetFocus(to);
    // As in a dialog: a box reached by the keyboard has its text selected, to copy.
    if (::SendMessageW(to, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(to, EM_SETSEL, 0, -1);
    ::SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

LRESULT newgame::colour(HDC dc, HWND control)
{
    const int id = ::GetDlgCtrlID(control) - control_id(0);
    if (id < 0 || static_cast<std::size_t>(id) >= controls.size())
        return 0;
    switch (controls[static_cast<std::size_t>(id)].kind) {
    case kind::box:
        ::SetTextColor(dc, colour_ref(layout::black));
        ::SetBkColor(dc, colour_ref(table.box_ground));
        return reinterpret_cast<LRESULT>(box_ground_);
    case kind::report:
        ::SetTextColor(dc, colour_ref(layout::black));
        ::SetBkColor(dc, colour_ref(table.report_ground));
        return reinterpret_cast<LRESULT>(report_ground_);
    case kind::caption:
        ::SetTextColor(dc, colour_ref(table.caption_text));
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(ground_);
    case kind::picture:
        return reinterpret_cast<LRESULT>(picture_ground_);
    case kind::command:
        return reinterpret_cast<LRESULT>(ground_);
    }
    return 0;
}

void newgame::deliver(MSG& message)
{
    const HWND focus = ::GetFocus();
    if (window_ != nullptr && ::IsDialogMessageW(window_, &message)) {
        // The control the keys moved to shows, however the dialog keys moved
        // there (Wine's set the focus without WM_NEXTDLGCTL).
        if (const HWND now = ::GetFocus(); now != focus && window_ != nullptr && ::IsChild(window_, now))
            scroll_into_view(now);
        return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

LRESULT CALLBACK newgame::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<newgame*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    return self->on_message(message, wparam, lparam);
}

LRESULT newgame::on_message(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == control_id(command_index) && HIWORD(wparam) == BN_CLICKED) {
            randomize();
            return 0;
        }
        break;
    case DM_GETDEFID: // Enter presses the default button
        return MAKELRESULT(control_id(command_index), DC_HASDEFID);
    case WM_NEXTDLGCTL: // Tab and Shift+Tab, from the dialog keys
        move_focus(LOWORD(lparam) != 0 ? reinterpret_cast<HWND>(wparam)
                                       : ::GetNextDlgTabItem(window_, ::GetFocus(), wparam != 0));
        return 0;
    case WM_ACTIVATE:
        // The control that had the focus gets it back when the window does.
        if (LOWORD(wparam) == WA_INACTIVE) {
            if (const HWND focus = ::GetFocus(); focus != nullptr && ::IsChild(window_, focus))
                focus_ = focus;
        } else {
            ::SetFocus(focus_);
        }
        return 0;
    case WM_SETFOCUS:
        ::SetFocus(focus_);
        return 0;
    case WM_ERASEBKGND: {
        RECT client {};
        ::GetClientRect(window_, &client);
        ::FillRect(reinterpret_cast<HDC>(wparam), &client, ground_);
        return 1;
    }
    case WM_CTLCOLORSTATIC: // read-only boxes are coloured as static controls are
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (const LRESULT brush = colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)))
            return brush;
        break;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item->CtlID == static_cast<UINT>(control_id(picture_index))) {
            draw_picture(*item);
            return TRUE;
        }
        break;
    }
    case WM_NOTIFY: {
        auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lparam);
        if (tip->hdr.code != TTN_GETDISPINFOW)
            break;
        const auto tool = reinterpret_cast<HWND>(tip->hdr.idFrom);
        if (tool == controls_[picture_index])
            tip_ = logo_note_;
        else if (const std::wstring text = window_text(tool); !fits(tool, text))
            tip_ = text;
        else
            tip_.clear(); // no tooltip
        tip->lpszText = tip_.data();
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        on_scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wparam));
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // Three lines a notch, as Windows scrolls by default.
        const int notches = GET_WHEEL_DELTA_WPARAM(wparam);
        const int by = ::MulDiv(notches, 3 * scroll_line(), WHEEL_DELTA);
        scroll_to(
            message == WM_MOUSEWHEEL ? POINT {scrolled_.x, scrolled_.y - by} : POINT {scrolled_.x + by, scrolled_.y});
        return 0;
    }
    case WM_DPICHANGED: {
        place(HIWORD(wparam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
        ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
            suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wparam, lparam);
}

int run(newgame& window)
{
    MSG message;
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got == -1)
            return 1;
        window.deliver(message);
    }
}

} // namespace hoopforge::window_win32
