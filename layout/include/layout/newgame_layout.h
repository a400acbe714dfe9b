// Hoopforge: the window's form as plain data, from which both windows and the page's classic view are laid out
#pragma once

// Every control of `newgame`, where it lies
// and what it shows. The Qt window, the Windows window and the page's classic
// view are all placed from this table, so a change here moves every view.
//
// Measures are in twips (1/1440 inch), as the form was drawn: 15 to a pixel
// at 96 dots per inch. Control positions are relative to the client area.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hoopforge::layout {

inline constexpr int twips_per_pixel = 15;

// Twips to pixels at 96 dots per inch, rounded to the nearest pixel.
constexpr int pixels(int twips)
{
    return (twips + twips_per_pixel / 2) / twips_per_pixel;
}

struct rect {
    int left, top, width, height;
    friend constexpr bool operator==(const rect&, const rect&) = default;
};

// A rect in twips as pixels at 96 dots per inch, each measure rounded.
constexpr rect pixels(const rect& twips)
{
    return {pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height)};
}

struct colour {
    std::uint8_t red, green, blue;
    friend constexpr bool operator==(const colour&, const colour&) = default;
};

inline constexpr colour black {0, 0, 0};
inline constexpr colour white {255, 255, 255};

enum class kind : std::uint8_t {
    box,     // a single-line read-only text box that shows one or two fields
    report,  // the multi-line read-only box that nothing writes
    caption, // a bold caption on a transparent ground, naming one box
    picture, // the college's logo
    command, // the one command button
};

struct control {
    std::string_view name;
    layout::kind kind;
    rect at;
    // A caption's or the button's text; a box's name for screen readers.
    std::string_view text;
    // A box: the record's fields it shows, a space between the two where
    // there are two. A caption: the name of the box it names.
    std::string_view shows = {};
    std::string_view then = {};
    // Place in the window's Tab order, or -1 for no Tab stop.
    int tab = -1;
};

struct form {
    std::string_view name;
    std::string_view title;
    // The client area, on the screen.
    rect client;
    colour ground;
    colour box_ground;    // with black text
    colour report_ground; // with black text
    colour picture_ground;
    colour caption_text; // on a transparent ground
    // The captions' face: bold, at this size, or a similar bold sans-serif
    // where the face is missing. Boxes and the button take the same face and
    // size, not bold.
    std::string_view caption_face;
    double caption_points;
    // The face first, then faces with its metrics, the first installed of
    // which stands in for it.
    std::span<const std::string_view> faces;
    // A caption that another face makes wider than drawn grows to the right
    // over free space, keeping its left and top and this much (in twips) clear
    // of the next control on its row and of the window's edge (caption_room);
    // only where even that is too narrow does its face get smaller, a step of
    // this many points at a time, down to this size.
    int caption_clearance;
    double caption_shrink_points;
    double smallest_caption_points;
};

inline constexpr std::string_view newgame_faces[]
    = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial"};

inline constexpr form newgame {
    .name = "newgame",
    .title = "Hoopforge",
    .client = {1020, 1410, 8025, 7665},
    .ground = {255, 192, 192},
    .box_ground = {255, 192, 255},
    .report_ground = {255, 255, 192},
    .picture_ground = white,
    .caption_text = black,
    .caption_face = newgame_faces[0],
    .caption_points = 8.25,
    .faces = newgame_faces,
    .caption_clearance = 60,
    .caption_shrink_points = 0.25,
    .smallest_caption_points = 6,
};

namespace detail {

constexpr control box(std::string_view name, rect at, std::string_view accessible, std::string_view shows, int tab,
    std::string_view then = {})
{
    return {name, kind::box, at, accessible, shows, then, tab};
}

constexpr control caption(std::string_view name, std::string_view text, rect at, std::string_view names)
{
    return {name, kind::caption, at, text, names};
}

} // namespace detail

// In the order the window makes them: the boxes come first when Tab walks it.
inline constexpr std::array controls {
    detail::box("nametxt", {1440, 360, 2295, 285}, "Name", "first", 0, "last"),
    detail::box("collegetxt", {1440, 720, 1815, 285}, "College", "college", 1),
    detail::box("heighttxt", {1440, 1080, 255, 285}, "Height, feet", "feet", 2),
    detail::box("height2txt", {1800, 1080, 375, 285}, "Height, inches", "inches", 3),
    detail::box("weighttxt", {120, 1440, 375, 285}, "Weight", "weight", 4),
    detail::box("agetxt", {120, 1800, 375, 285}, "Age", "age", 5),
    detail::box("Level", {600, 1800, 975, 285}, "Class", "level", 6),
    detail::box("gamestxt", {120, 2160, 375, 285}, "Games", "games", 7),
    detail::box("atttxt", {120, 2520, 375, 285}, "Shots attempted", "att", 8),
    detail::box("madetxt", {120, 2880, 375, 285}, "Shots Made", "made", 9),
    detail::box("percent1txt", {600, 2880, 375, 285}, "Shots Percent", "percent1", 10),
    detail::box("att2txt", {120, 3240, 375, 285}, "3-Point Shots Attempted", "att2", 11),
    detail::box("made2txt", {120, 3600, 375, 285}, "3 Point Shots Made", "made2", 12),
    detail::box("percent2txt", {600, 3600, 375, 285}, "3 Point Shots Percent", "percent2", 13),
    detail::box("att3txt", {120, 3960, 375, 285}, "Free Throws Attempted", "att3", 14),
    detail::box("made3txt", {120, 4320, 375, 285}, "Free Throws Made", "made3", 15),
    detail::box("percent3txt", {600, 4320, 375, 285}, "Free Throws Percent", "percent3", 16),
    detail::box("ppgtxt", {5160, 360, 400, 285}, "Points Per Game", "ppg", 17),
    detail::box("pointstxt", {5160, 720, 525, 285}, "Points", "points", 18),
    detail::box("rpgtxt", {5160, 1080, 400, 285}, "Rebounds Per Game", "rpg", 19),
    detail::box("orpgtxt", {5160, 1440, 400, 285}, "O Rebounds Per Game", "orpg", 20),
    detail::box("reboundstxt", {5160, 1800, 405, 285}, "Rebounds", "rebounds", 21),
    detail::box("apgtxt", {5160, 2160, 400, 285}, "Assists Per Game", "apg", 22),
    detail::box("assiststxt", {5160, 2520, 525, 285}, "Assists", "assists", 23),
    detail::box("spgtxt", {5160, 2880, 400, 285}, "Steals Per Game", "spg", 24),
    detail::box("stealstxt", {5160, 3240, 405, 285}, "Steals", "steals", 25),
    detail::box("bpgtxt", {5160, 3600, 400, 285}, "Blocks Per Game", "bpg", 26),
    detail::box("blockstxt", {5160, 3960, 405, 285}, "Blocks", "blocks", 27),
    detail::box("topgtxt", {5160, 4320, 405, 285}, "Turnovers Per Game", "topg", 28),
    detail::box("turnoverstxt", {5160, 4680, 400, 285}, "Turnovers", "turnovers", 29),
    // Read-only and in the layout; it takes the focus by a click alone.
    control {"report", kind::report, {120, 5040, 7815, 1695}, "Report"},
    detail::caption("Label1", "Name", {3960, 360, 495, 255}, "nametxt"),
    detail::caption("Label2", "College", {3960, 720, 735, 255}, "collegetxt"),
    detail::caption("Label3", "Height", {3000, 1080, 735, 255}, "heighttxt"),
    detail::caption("Label4", "Weight", {1680, 1440, 615, 255}, "weighttxt"),
    detail::caption("Label5", "Age", {1680, 1800, 375, 255}, "agetxt"),
    detail::caption("Label6", "Games", {1680, 2160, 615, 255}, "gamestxt"),
    detail::caption("Label7", "Shots attempted", {1680, 2520, 1575, 255}, "atttxt"),
    detail::caption("Label8(0)", "Shots Made / Percent", {1680, 2880, 2055, 255}, "madetxt"),
    detail::caption("Label9", "3-Point Shots Attempted", {1680, 3240, 2175, 255}, "att2txt"),
    detail::caption("Label10(1)", "3 Point Shots Made / Percent", {1680, 3600, 2655, 255}, "made2txt"),
    detail::caption("Label11", "Free Throws Attempted", {1680, 3960, 2175, 255}, "att3txt"),
    detail::caption("Label10(2)", "Free Throws Made / Percent", {1680, 4320, 2655, 255}, "made3txt"),
    detail::caption("Label10(0)", "Points Per Game", {5760, 360, 1455, 255}, "ppgtxt"),
    detail::caption("Label10(3)", "Points", {5760, 720, 1455, 255}, "pointstxt"),
    detail::caption("Label10(5)", "Rebounds Per Game", {5760, 1080, 1815, 255}, "rpgtxt"),
    detail::caption("Label10(6)", "O Rebounds Per Game", {5760, 1440, 2055, 255}, "orpgtxt"),
    detail::caption("Label10(4)", "Rebounds", {5760, 1800, 1455, 255}, "reboundstxt"),
    detail::caption("Label10(8)", "Assists Per Game", {5760, 2160, 1815, 255}, "apgtxt"),
    detail::caption("Label10(7)", "Assists", {5760, 2520, 1455, 255}, "assiststxt"),
    detail::caption("Label10(9)", "Steals Per Game", {5760, 2880, 1815, 255}, "spgtxt"),
    detail::caption("Label10(10)", "Steals", {5760, 3240, 1455, 255}, "stealstxt"),
    detail::caption("Label10(12)", "Blocks Per Game", {5760, 3600, 1815, 255}, "bpgtxt"),
    detail::caption("Label10(11)", "Blocks", {5760, 3960, 1455, 255}, "blockstxt"),
    detail::caption("Label10(13)", "Turnovers Per Game", {5760, 4320, 1815, 255}, "topgtxt"),
    detail::caption("Label10(14)", "Turnovers", {5760, 4680, 1455, 255}, "turnoverstxt"),
    control {"Picture1", kind::picture, {120, 120, 1095, 1095}, "College logo"},
    // The default button: Enter from any box presses it.
    control {"Command2", kind::command, {3600, 6840, 1335, 735}, "Randomize", {}, {}, 30},
};

// Between the two fields of a box that shows two.
inline constexpr std::string_view box_field_separator = " ";

// A box's text for `record`: the text of the field it shows, and where it
// shows two, the separator and the second's (`then`, else null).
template <class Field, class Record> std::string box_text(const Field& shows, const Field* then, const Record& record)
{
    std::string text = shows.shown(record);
    if (then != nullptr) {
        text += box_field_separator;
        text += then->shown(record);
    }
    return text;
}

// The control named `name`, or null.
constexpr const control* find(std::string_view name)
{
    for (const control& c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The controls of one kind, in the table's order.
template <kind wanted> constexpr auto of_kind()
{
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const control& c : controls)
            n += c.kind == wanted;
        return n;
    }();
    std::array<const control*, count> found {};
    std::size_t i = 0;
    for (const control& c : controls)
        if (c.kind == wanted)
            found[i++] = &c;
    return found;
}

inline constexpr auto boxes = of_kind<kind::box>();
inline constexpr auto captions = of_kind<kind::caption>();
static_assert(boxes.size() == 30 && captions.size() == 25);

// The widest a caption may grow, in twips from its left: up to the nearest
// control that starts to its right on its row, or to the client area's right
// edge, less the clearance.
constexpr int caption_room(const control& caption)
{
    const rect& at = caption.at;
    int end = newgame.client.width - newgame.caption_clearance;
    for (const control& other : controls) {
        const rect& next = other.at;
        if (next.left > at.left && next.top < at.top + at.height && next.top + next.height > at.top
            && next.left - newgame.caption_clearance < end)
            end = next.left - newgame.caption_clearance;
    }
    return end - at.left;
}
static_assert(caption_room(*find("Label1")) == 5160 - 60 - 3960);     // up to ppgtxt
static_assert(caption_room(*find("Label10(6)")) == 8025 - 60 - 5760); // up to the edge

// Where a window of `wanted` goes on a screen whose free area is `available`
// (both in the same measure): at its own place, or moved just enough to lie
// on that area; where it is larger than the area, its top left stays on it.
constexpr rect placement(rect wanted, const rect& available)
{
    if (wanted.left + wanted.width > available.left + available.width)
        wanted.left = available.left + available.width - wanted.width;
    if (wanted.top + wanted.height > available.top + available.height)
        wanted.top = available.top + available.height - wanted.height;
    if (wanted.left < available.left)
        wanted.left = available.left;
    if (wanted.top < available.top)
        wanted.top = available.top;
    return wanted;
}
static_assert(placement({68, 94, 535, 511}, {0, 0, 600, 1024}) == rect {65, 94, 535, 511});
static_assert(placement({68, 94, 535, 511}, {10, 20, 400, 300}) == rect {10, 20, 535, 511});

} // namespace hoopforge::layout
