// Hoopforge: the Windows window newgame, in Win32 alone
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "generation/logo_folder.h"
#include "layout/newgame_layout.h"
#include "window_win32/logo_picture.h"

namespace hoopforge {
class random_source;
struct field;
struct prospect;
} // namespace hoopforge

namespace hoopforge::window_win32 {

// The control ID of layout::controls[index]: clear of IDOK and IDCANCEL,
// which the dialog keys send.
constexpr int control_id(std::size_t index)
{
    return 100 + static_cast<int>(index);
}

// The program's one window, placed from the layout table: a prospect's
// figures in read-only boxes beside fixed captions, the college's logo, and
// the one command, "Randomize", the default button.
class newgame {
public:
    // Each prospect's logo is a picture in `logos`; one that is not there is
    // shown from `copies` where that is given, read with the same checks.
    // Throws std::system_error when Windows will not make the window.
    newgame(random_source& source, logo_folder logos, std::filesystem::path copies = {});
    ~newgame();
    newgame(const newgame&) = delete;
    newgame& operator=(const newgame&) = delete;

    HWND handle() const { return window_; }
    HWND control(std::string_view name) const;
    void show(int how);

    void randomize();
    // Writes every field of `p` into its box and shows its logo.
    void display(const prospect& p);
    // Shows the picture in `file` in Picture1; on failure leaves it blank and
    // says why in its tooltip and on standard error. An empty name blanks it.
    void show_logo(const std::filesystem::path& file);
    // The file that shows the picture `logo` names: that one, or where it is
    // not there, its copy.
    std::filesystem::path picture_file(const std::string& logo) const;

    bool shows_logo() const { return static_cast<bool>(logo_); }
    // Picture1's tooltip: the logo's name for screen readers, or why it is blank.
    const std::wstring& logo_note() const { return logo_note_; }
    // Whether a box is wide enough for `text` whole; where it is not, the
    // box's tooltip shows its whole text.
    bool fits(HWND box, const std::wstring& text) const;

    // Hands one message of the thread's queue on, through the dialog keys
    // (Tab, Enter) first.
    void deliver(MSG& message);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT colour(HDC dc, HWND control);
    void make_controls();
    void place(UINT dpi);
    void fit_captions();
    void set_scroll_ranges();
    int scroll_line() const;
    void scroll_to(POINT to);
    void on_scroll(int bar, WORD request);
    void scroll_into_view(HWND control);
    void draw_picture(const DRAWITEMSTRUCT& item) const;
    void move_focus(HWND to);
    void release_fonts();
    void release();

    random_source& source_;
    logo_folder logos_;
    std::filesystem::path copies_;
    logo_decoder decoder_;
    HWND window_ = nullptr;
    HWND tooltips_ = nullptr;
    HWND focus_ = nullptr; // the control that had the focus when the window was left
    std::array<HWND, layout::controls.size()> controls_ {};
    std::array<const field*, layout::boxes.size()> shows_ {};
    std::array<const field*, layout::boxes.size()> then_ {};
    std::array<std::wstring, layout::boxes.size()> shown_ {}; // each box's text, written only when it changes
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    SIZE content_ {};   // the table's client area, which scrolls where the screen is smaller
    POINT scrolled_ {}; // how far it is scrolled
    HBRUSH ground_ = nullptr, box_ground_ = nullptr, report_ground_ = nullptr, picture_ground_ = nullptr;
    HFONT system_font_ = nullptr, caption_font_ = nullptr;
    std::vector<HFONT> smaller_fonts_; // captions too wide for the room they may grow into
    std::filesystem::path logo_file_;
    logo_bitmap logo_;
    std::wstring logo_note_;
    std::wstring tip_; // the text of the tooltip being shown
};

// Runs the thread's message loop until the window ends; the program's exit status.
int run(newgame& window);

} // namespace hoopforge::window_win32
