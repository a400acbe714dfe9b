// Hoopforge: the Windows window's tests
// The Windows window in this process, seeded as the Qt window's tests seed
// theirs, on a display of its own (see on_wine_display.sh): presses by
// click, Enter and Space against the tool's rows, bad logos, and the handles
// a long session holds.
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "layout/newgame_layout.h"
#include "logo_file/logo_file.h"
#include "platform/installed_logos.h"
#include "platform/utf8.h"
#include "window_win32/newgame.h"

namespace fs = std::filesystem;
using hoopforge::platform::utf16;
using hoopforge::platform::utf8;
using hoopforge::window_win32::newgame;

namespace {

const hoopforge::logo_folder installed_logos(hoopforge::platform::installed_logo_folder());

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::wstring text_of(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The tool's first row for `seed` as CSV, field by field under the header's names.
std::map<std::string, std::string> cli_row(std::uint64_t seed, const fs::path& scratch)
{
    const fs::path out = scratch / ("cli-" + std::to_string(seed) + ".csv");
    SECURITY_ATTRIBUTES inherited {sizeof inherited, nullptr, TRUE};
    const HANDLE file = ::CreateFileW(
        out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = utf16("\"" HOOPFORGE_CLI "\" --count 1 --seed " + std::to_string(seed));
    PROCESS_INFORMATION process {};
    // Wine on a loaded machine now and then fails CreateProcess with
    // ERROR_INTERNAL_ERROR before the tool runs: Wine's failure, tried again.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        started = ::CreateProcessW(
            nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
        if (!started && ::GetLastError() != ERROR_INTERNAL_ERROR)
            break;
        if (!started)
            ::Sleep(200);
    }
    EXPECT_TRUE(started) << "cannot start " HOOPFORGE_CLI ": error " << ::GetLastError();
    if (started) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(file);

    // Two CRLF lines, RFC 4180: a field in quotes may hold commas and doubled quotes.
    std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
    const std::string text = slurp(out);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"')
            lines.back().back() += text[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            lines.back().emplace_back();
        else if (!quoted && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' && ++i + 1 < text.size())
            lines.emplace_back(1);
        else if (quoted || (c != '\r' && c != '\n'))
            lines.back().back() += c;
    }
    std::map<std::string, std::string> row;
    if (lines.size() == 2 && lines[0].size() == lines[1].size())
        for (std::size_t i = 0; i < lines[0].size(); ++i)
            row[lines[0][i]] = lines[1][i];
    EXPECT_EQ(row.size(), std::size(hoopforge::fields)) << text;
    return row;
}

// What the box must show for the tool's row: its fields, a space between.
std::wstring expected_text(const hoopforge::layout::control& box, std::map<std::string, std::string>& row)
{
    std::string text = row[std::string(box.shows)];
    if (!box.then.empty())
        text += ' ' + row[std::string(box.then)];
    return utf16(text);
}

// A whole GIF of 8 x 8 red pixels, for the fixtures to break.
std::string small_gif()
{
    const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x08, 0x00, 0x81, 0x00, 0x00, 0x00,
        0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
        0x08, 0x00, 0x00, 0x02, 0x06, 0x8c, 0x8f, 0xa9, 0xcb, 0xed, 0x5d, 0x00, 0x3b};
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

// The little-endian word at `at` set to `value`.
std::string with_word(std::string gif, std::size_t at, int value)
{
    gif[at] = static_cast<char>(value & 0xff);
    gif[at + 1] = static_cast<char>(value >> 8);
    return gif;
}

// The GDI and USER objects this process holds. Wine answers GetGuiResources
// with 0; there the GDI objects are counted in its handle table (the PEB's
// GdiSharedHandleTable, which under Wine holds this process's objects alone,
// its stock objects marked), and the USER objects as the thread's windows.
struct gui_objects {
    unsigned long gdi = 0, user = 0;
    friend bool operator==(const gui_objects&, const gui_objects&) = default;
};

gui_objects count_gui_objects()
{
    const HANDLE self = ::GetCurrentProcess();
    gui_objects count {::GetGuiResources(self, GR_GDIOBJECTS), ::GetGuiResources(self, GR_USEROBJECTS)};
    if (count.gdi != 0)
        return count;
    struct handle_entry {
        std::uint64_t object;
        std::uint32_t owner;
        std::uint16_t unique; // the low byte's top bit marks a stock object
        std::uint8_t type, flags;
        std::uint64_t user;
    };
    static_assert(sizeof(handle_entry) == 24);
    PROCESS_BASIC_INFORMATION basic {};
    ::NtQueryInformationProcess(self, ProcessBasicInformation, &basic, sizeof basic, nullptr);
    const auto* peb = reinterpret_cast<const unsigned char*>(basic.PebBaseAddress);
    const auto* table = peb != nullptr ? *reinterpret_cast<const handle_entry* const*>(peb + 0xf8) : nullptr;
    if (table != nullptr)
        for (std::size_t i = 0; i < 0x10000; ++i)
            count.gdi += table[i].type != 0 && (table[i].unique & 0x80) == 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM counted) -> BOOL {
            ++*reinterpret_cast<unsigned long*>(counted);
            ::EnumChildWindows(
                window,
                [](HWND, LPARAM inner) -> BOOL {
                    ++*reinterpret_cast<unsigned long*>(inner);
                    return TRUE;
                },
                counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count.user));
    return count;
}

} // namespace

class newgame_win32 : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = fs::temp_directory_path()
            / ("hoopforge-win32-test-" + std::to_string(::GetCurrentProcessId()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        window_.emplace(source_, installed_logos);
        window_->show(SW_SHOWNORMAL);
        ::SetForegroundWindow(window_->handle());
        ASSERT_TRUE(pump_until([&] { return ::GetForegroundWindow() == window_->handle(); }));
    }
    void TearDown() override
    {
        window_.reset();
        pump();
        fs::remove_all(scratch_);
    }

    // Hands every waiting message to the window, as its message loop does.
    void pump()
    {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message != WM_QUIT)
                window_->deliver(message);
    }
    // Pumps until `done` holds, for five seconds at most: input from
    // SendInput comes through the Wine server in its own time.
    bool pump_until(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            pump();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    HWND control(std::string_view name) { return window_->control(name); }
    std::wstring shown(std::string_view name) { return text_of(control(name)); }

    void send_keys(WORD key)
    {
        INPUT keys[2] {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = key;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(::SendInput(2, keys, sizeof(INPUT)), 2u);
    }
    void click(HWND target)
    {
        RECT at {};
        ::GetWindowRect(target, &at);
        const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
        INPUT mouse[3] {};
        for (INPUT& event : mouse) {
            event.type = INPUT_MOUSE;
            event.mi.dx = ((at.left + at.right) / 2) * 65535 / (width - 1);
            event.mi.dy = ((at.top + at.bottom) / 2) * 65535 / (height - 1);
            event.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
        }
        mouse[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
        mouse[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
        mouse[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
        ASSERT_EQ(::SendInput(3, mouse, sizeof(INPUT)), 3u);
    }

    // Whether every box shows the tool's row for `seed`, field by field.
    ::testing::AssertionResult shows_row(std::uint64_t seed)
    {
        auto row = cli_row(seed, scratch_);
        for (const hoopforge::layout::control* box : hoopforge::layout::boxes)
            if (shown(box->name) != expected_text(*box, row))
                return ::testing::AssertionFailure() << box->name << " shows " << utf8(shown(box->name))
                                                     << ", the tool " << utf8(expected_text(*box, row));
        return ::testing::AssertionSuccess();
    }

    // The picture as drawn: whether any of its pixels is other than its ground.
    bool picture_drawn()
    {
        const HWND picture = control("Picture1");
        ::UpdateWindow(picture);
        RECT area {};
        ::GetClientRect(picture, &area);
        const HDC dc = ::GetDC(picture);
        const auto ground = hoopforge::layout::newgame.picture_ground;
        bool drawn = false;
        for (int y = 0; y < area.bottom && !drawn; ++y)
            for (int x = 0; x < area.right && !drawn; ++x)
                drawn = ::GetPixel(dc, x, y) != RGB(ground.red, ground.green, ground.blue);
        ::ReleaseDC(picture, dc);
        return drawn;
    }

    hoopforge::pcg_source source_ {42};
    std::optional<newgame> window_;
    fs::path scratch_;
};

TEST_F(newgame_win32, opens_empty_with_the_focus_shown_on_randomize)
{
    for (const hoopforge::layout::control* box : hoopforge::layout::boxes)
        EXPECT_TRUE(shown(box->name).empty()) << box->name;
    EXPECT_FALSE(window_->shows_logo());
    EXPECT_FALSE(picture_drawn());
    EXPECT_EQ(::GetFocus(), control("Command2"));
    const LRESULT ui = ::SendMessageW(control("Command2"), WM_QUERYUISTATE, 0, 0);
    EXPECT_EQ(ui & UISF_HIDEFOCUS, 0) << "the focus is hidden";
    EXPECT_NE(::GetWindowLongW(control("Command2"), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
    // The manifest's common controls, the sixth version with the visual
    // styles: its activation context sends comctl32.dll there.
    ACTCTX_SECTION_KEYED_DATA redirected {};
    redirected.cbSize = sizeof redirected;
    EXPECT_TRUE(::FindActCtxSectionStringW(
        0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &redirected))
        << "the common controls are not the manifest's: error " << ::GetLastError();

    // The table's colours, as drawn: the ground, inside a box, the report, the picture.
    ::UpdateWindow(window_->handle());
    const auto colour_at = [&](HWND window, int x, int y) {
        const HDC dc = ::GetDC(window);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::ReleaseDC(window, dc);
        return colour;
    };
    const auto rgb = [](hoopforge::layout::colour c) { return RGB(c.red, c.green, c.blue); };
    const auto& form = hoopforge::layout::newgame;
    EXPECT_EQ(colour_at(window_->handle(), 2, 2), rgb(form.ground));
    EXPECT_EQ(colour_at(control("nametxt"), 140, 10), rgb(form.box_ground));
    EXPECT_EQ(colour_at(control("report"), 100, 50), rgb(form.report_ground));
    EXPECT_EQ(colour_at(control("Picture1"), 36, 36), rgb(form.picture_ground));
}

// Run also where the form's face is missing (newgame_win32_without_its_face),
// and at 144 dots per inch: a caption may then be wider than drawn, never cut.
TEST_F(newgame_win32, captions_are_whole_in_the_forms_face_or_the_systems)
{
    const HDC dc = ::GetDC(window_->handle());
    LOGFONTW wanted {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    utf16(hoopforge::layout::newgame.caption_face).copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool form_face_installed = false;
    ::EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&form_face_installed), 0);
    std::printf("the captions' face is %s\n", form_face_installed ? "installed" : "missing");
    for (const hoopforge::layout::control* c : hoopforge::layout::captions) {
        const HWND caption = control(c->name);
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(caption, WM_GETFONT, 0, 0));
        LOGFONTW face {};
        ::GetObjectW(font, sizeof face, &face);
        EXPECT_EQ(face.lfWeight, FW_BOLD) << c->name;
        const HGDIOBJ old = ::SelectObject(dc, font);
        SIZE needed {};
        const std::wstring text = utf16(c->text);
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &needed);
        wchar_t used[LF_FACESIZE] {};
        ::GetTextFaceW(dc, LF_FACESIZE, used);
        ::SelectObject(dc, old);
        RECT room {};
        ::GetClientRect(caption, &room);
        EXPECT_LE(needed.cx, room.right) << c->name << " cuts its text in " << utf8(used);
        if (form_face_installed) {
            EXPECT_EQ(used, utf16(hoopforge::layout::newgame.caption_face)) << c->name;
        }
    }
    ::ReleaseDC(window_->handle(), dc);
}

TEST_F(newgame_win32, a_click_enter_and_space_each_show_the_tools_row)
{
    // Each press from a source of its own seed, so each shows that seed's prospect 0.
    source_ = hoopforge::pcg_source(42);
    click(control("Command2"));
    EXPECT_TRUE(pump_until([&] { return !shown("nametxt").empty(); })) << "the click pressed nothing";
    EXPECT_TRUE(shows_row(42));
    EXPECT_TRUE(window_->shows_logo()) << utf8(window_->logo_note());
    EXPECT_TRUE(picture_drawn());
    EXPECT_TRUE(shown("report").empty());

    source_ = hoopforge::pcg_source(43);
    const std::wstring before = shown("nametxt") + shown("weighttxt") + shown("atttxt");
    const auto changed = [&] { return shown("nametxt") + shown("weighttxt") + shown("atttxt") != before; };
    send_keys(VK_RETURN);
    EXPECT_TRUE(pump_until(changed)) << "Enter pressed nothing";
    EXPECT_TRUE(shows_row(43));

    // Enter from inside a box the user clicked into, as in a dialog.
    source_ = hoopforge::pcg_source(44);
    ::SetFocus(control("atttxt"));
    const std::wstring second = shown("nametxt") + shown("weighttxt") + shown("atttxt");
    send_keys(VK_RETURN);
    EXPECT_TRUE(pump_until([&] { return shown("nametxt") + shown("weighttxt") + shown("atttxt") != second; }))
        << "Enter from a box pressed nothing";
    EXPECT_TRUE(shows_row(44));
    EXPECT_EQ(::GetFocus(), control("atttxt"));

    source_ = hoopforge::pcg_source(45);
    ::SetFocus(control("Command2"));
    const std::wstring third = shown("nametxt") + shown("weighttxt") + shown("atttxt");
    send_keys(VK_SPACE);
    EXPECT_TRUE(pump_until([&] { return shown("nametxt") + shown("weighttxt") + shown("atttxt") != third; }))
        << "Space pressed nothing";
    EXPECT_TRUE(shows_row(45));
}

TEST_F(newgame_win32, tab_walks_the_boxes_then_randomize)
{
    std::vector<const hoopforge::layout::control*> stops;
    for (const hoopforge::layout::control& c : hoopforge::layout::controls)
        if (c.tab >= 0)
            stops.push_back(&c);
    std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tab < b->tab; });
    ASSERT_EQ(stops.size(), 31u);
    // From Randomize, Tab goes round to the first box and on through them all.
    for (std::size_t i = 0; i <= stops.size(); ++i) {
        const hoopforge::layout::control* next = stops[i % stops.size()];
        send_keys(VK_TAB);
        EXPECT_TRUE(pump_until([&] { return ::GetFocus() == control(next->name); }))
            << "Tab did not reach " << next->name;
    }
}

TEST_F(newgame_win32, whole_numbers_fit_their_boxes_and_long_figures_have_tooltips)
{
    std::vector<const hoopforge::layout::control*> whole;
    for (const hoopforge::layout::control* box : hoopforge::layout::boxes)
        if (hoopforge::field_named(box->shows).type == hoopforge::field::kind::whole)
            whole.push_back(box);
    ASSERT_EQ(whole.size(), 20u);
    // Each box's texts over 5000 prospects, each measured once.
    std::map<const hoopforge::layout::control*, std::set<std::string>> texts;
    hoopforge::pcg_source sweep(99);
    for (int i = 0; i < 5000; ++i) {
        const hoopforge::prospect p = hoopforge::newprospect(sweep, installed_logos);
        for (const hoopforge::layout::control* box : whole)
            texts[box].insert(hoopforge::field_named(box->shows).shown(p));
    }
    for (const auto& [box, shown] : texts)
        for (const std::string& text : shown)
            EXPECT_TRUE(window_->fits(control(box->name), utf16(text))) << box->name << " cuts " << text;
    // A per-game figure of 15 digits is too long for its box: the tooltip shows it whole.
    EXPECT_FALSE(window_->fits(control("apgtxt"), L"1.85185185185185"));
    EXPECT_TRUE(window_->fits(control("spgtxt"), L"2"));
}

// One bad logo: written where `path` names it, and why the window refuses it.
struct bad_logo {
    const char* tag;
    const char* why;
    std::function<void(const fs::path& folder, fs::path& path)> make;
};

TEST_F(newgame_win32, a_bad_logo_leaves_the_picture_blank_and_the_texts_shown)
{
    const std::string duke = slurp(installed_logos.folder() + "duke.gif");
    ASSERT_EQ(duke.size(), 1422u); // the cut fixtures cut this logo
    const auto write
        = [](const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    const std::vector<bad_logo> bad_logos = {
        {"missing file", "no such file", [](const fs::path&, fs::path&) {}},
        {"missing folder", "no such file",
            [](const fs::path& folder, fs::path& path) { path = folder / "nowhere" / "bad.gif"; }},
        {"folder named gif", "it is a folder", [](const fs::path&, fs::path& path) { fs::create_directory(path); }},
        {"file over 16 MiB", "too large: 16777217 bytes, more than 16 MiB",
            [&](const fs::path&, fs::path& path) {
                write(path, duke);
                fs::resize_file(path, hoopforge::logo_file_limit + 1);
            }},
        {"empty file", "the file is empty", [&](const fs::path&, fs::path& path) { write(path, {}); }},
        {"png named gif", "not a GIF picture",
            [&](const fs::path&, fs::path& path) { write(path, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"); }},
        {"text named gif", "not a GIF picture",
            [&](const fs::path&, fs::path& path) { write(path, "not a picture\n"); }},
        {"cut in its colours", "the file is truncated",
            [&](const fs::path&, fs::path& path) { write(path, duke.substr(0, 40)); }},
        {"cut mid-picture", "the file is truncated",
            [&](const fs::path&, fs::path& path) { write(path, duke.substr(0, 400)); }},
        {"unknown block", "damaged: not a well-formed GIF picture",
            [&](const fs::path&, fs::path& path) {
                std::string gif = small_gif();
                write(path, gif.insert(gif.size() - 1, 1, '\x99'));
            }},
        {"screen of 60000 x 60000", "too large: a picture of 60000 x 60000 pixels, more than 4096 x 4096",
            [&](const fs::path&, fs::path& path) {
                write(path, with_word(with_word(small_gif(), 6, 60000), 8, 60000));
            }},
        {"small screen, 65535 x 65535 frame", "too large: a picture of 65535 x 65535 pixels, more than 4096 x 4096",
            [&](const fs::path&, fs::path& path) {
                write(path, with_word(with_word(small_gif(), 30, 65535), 32, 65535));
            }},
        {"frame beyond 4096 by its offset", "too large: a picture of 4097 x 8 pixels, more than 4096 x 4096",
            [&](const fs::path&, fs::path& path) { write(path, with_word(small_gif(), 26, 4089)); }},
    };
    // The fixtures' own GIF shows, so that what refuses the others is what they break.
    write(scratch_ / "small.gif", small_gif());
    window_->show_logo(scratch_ / "small.gif");
    EXPECT_TRUE(window_->shows_logo()) << utf8(window_->logo_note());

    for (std::size_t i = 0; i < bad_logos.size(); ++i) {
        const bad_logo& bad = bad_logos[i];
        SCOPED_TRACE(bad.tag);
        const fs::path folder = scratch_ / std::to_string(i);
        fs::create_directories(folder);
        fs::path path = folder / "bad.gif";
        bad.make(folder, path);

        hoopforge::pcg_source first(5);
        window_->display(newprospect(first, installed_logos));
        ASSERT_TRUE(window_->shows_logo());
        hoopforge::pcg_source other(6);
        hoopforge::prospect p = hoopforge::newprospect(other, installed_logos);
        p.logo = utf8(path.native());
        window_->display(p);
        EXPECT_FALSE(window_->shows_logo());
        EXPECT_FALSE(picture_drawn());
        const std::string note = utf8(window_->logo_note());
        EXPECT_EQ(note, "Could not show " + p.logo + ": " + bad.why);
        EXPECT_EQ(shown("nametxt"), utf16(std::string(p.first) + " " + std::string(p.last)));
        EXPECT_EQ(shown("turnoverstxt"), std::to_wstring(p.turnovers));
        // And the window goes on answering: the next press shows a logo again.
        window_->randomize();
        pump();
        EXPECT_TRUE(window_->shows_logo()) << utf8(window_->logo_note());
    }
}

// The record names its folder (c:\schools\ on Windows); a picture that is not
// there shows from the copies beside the program, read with the same checks.
TEST_F(newgame_win32, a_logo_not_in_the_records_folder_shows_from_its_copy)
{
    const fs::path named = scratch_ / "named", copies = scratch_ / "copies";
    const std::string good = slurp(installed_logos.folder() + "duke.gif"), not_a_picture = "not a picture\n";
    const struct {
        const char* tag;
        const std::string* in_named; // null: no such file there
        const std::string* in_copies;
        const fs::path* read; // the file the picture is read from
        std::string why;      // empty: it shows
    } cases[] = {
        {"in the copies alone", nullptr, &good, &copies, ""},
        {"in both, the named one no picture", &not_a_picture, &good, &named, "not a GIF picture"},
        {"in the copies alone, no picture", nullptr, &not_a_picture, &copies, "not a GIF picture"},
        {"in neither", nullptr, nullptr, &copies, "no such file"},
        {"in the named folder alone", &good, nullptr, &named, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        fs::remove_all(named);
        fs::remove_all(copies);
        fs::create_directories(named);
        fs::create_directories(copies);
        newgame window(source_, hoopforge::logo_folder(utf8(named.native()) + "\\"), copies);
        hoopforge::pcg_source drawn(7);
        const hoopforge::prospect p
            = hoopforge::newprospect(drawn, hoopforge::logo_folder(utf8(named.native()) + "\\"));
        const fs::path file = fs::path(utf16(p.logo)).filename();
        if (c.in_named != nullptr)
            std::ofstream(named / file, std::ios::binary) << *c.in_named;
        if (c.in_copies != nullptr)
            std::ofstream(copies / file, std::ios::binary) << *c.in_copies;

        EXPECT_EQ(window.picture_file(p.logo), *c.read / file);
        window.display(p);
        EXPECT_EQ(window.shows_logo(), c.why.empty()) << utf8(window.logo_note());
        if (!c.why.empty()) {
            EXPECT_EQ(utf8(window.logo_note()), "Could not show " + utf8((*c.read / file).native()) + ": " + c.why);
        }
    }
}

TEST_F(newgame_win32, an_empty_logo_leaves_the_picture_blank)
{
    window_->randomize();
    ASSERT_TRUE(window_->shows_logo());
    hoopforge::prospect p = hoopforge::newprospect(source_, installed_logos);
    p.logo.clear();
    window_->display(p);
    EXPECT_FALSE(window_->shows_logo());
    EXPECT_FALSE(picture_drawn());
    EXPECT_TRUE(window_->logo_note().empty());
}

TEST_F(newgame_win32, a_thousand_presses_hold_no_more_handles)
{
    const HWND button = control("Command2");
    // Each tenth press drawn, so that an object lost in drawing would show
    // a hundred times, and one lost in a press a thousand.
    const auto press = [&](int times) {
        for (int i = 1; i <= times; ++i) {
            ::SendMessageW(button, BM_CLICK, 0, 0);
            if (i % 10 == 0)
                pump();
        }
        pump();
    };
    press(20); // the system's own first allocations (fonts, caches) settle
    const gui_objects before = count_gui_objects();
    EXPECT_GT(before.gdi, 0u);
    EXPECT_GT(before.user, 0u);
    press(1000);
    const gui_objects after = count_gui_objects();
    EXPECT_EQ(after, before) << "GDI " << before.gdi << " -> " << after.gdi << ", USER " << before.user << " -> "
                             << after.user;
    EXPECT_TRUE(window_->shows_logo());
}
