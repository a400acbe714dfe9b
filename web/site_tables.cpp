// Hoopforge: writes the page's tables at build time from the library's own (the layout, the formats)
// So that the site holds them before its WebAssembly arrives and restates none of them:
//     site_tables <site_tables.js> <classic.css>
// site_tables.js, an ES module: the window's form and its controls (layout/),
// which the page builds its classic view from, and the formats (formats/).
// classic.css: each control's place and the form's colours, faces and size,
// so that the classic view is laid out by a stylesheet alone.
// Built with Emscripten and run under Node by the web build.
#include <cstdio>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "formats/bbgm/bbgm.h"
#include "formats/format_table.h"
#include "layout/newgame_layout.h"

namespace layout = hoopforge::layout;
using nlohmann::json;

namespace {

const char* kind_name(layout::kind kind)
{
    switch (kind) {
    case layout::kind::box:
        return "box";
    case layout::kind::report:
        return "report";
    case layout::kind::caption:
        return "caption";
    case layout::kind::picture:
        return "picture";
    case layout::kind::command:
        return "command";
    }
    return "";
}

std::string css_colour(layout::colour c)
{
    return "rgb(" + std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + ")";
}

// A length in twips as CSS pixels, exact however the twips divide.
std::string css_length(int twips)
{
    return "calc(" + std::to_string(twips) + "px / " + std::to_string(layout::twips_per_pixel) + ")";
}

// An id as a CSS selector: the window's names hold parentheses.
std::string css_id(std::string_view name)
{
    std::string selector = "#";
    for (const char c : name) {
        if (c == '(' || c == ')')
            selector += '\\';
        selector += c;
    }
    return selector;
}

// An array with one element a line.
std::string lines(const json& array)
{
    std::string text = "[\n";
    for (const json& element : array)
        text += "    " + element.dump() + ",\n";
    return text + "]";
}

std::string quoted(std::string_view text)
{
    return json(std::string(text)).dump();
}

// The form's faces as a CSS font family: each, then any sans-serif.
std::string css_faces(std::span<const std::string_view> faces)
{
    std::string family;
    for (const std::string_view face : faces)
        family += quoted(face) + ", ";
    return family + "sans-serif";
}

std::string tables_module()
{
    const layout::form& f = layout::newgame;
    json form = {{"name", f.name}, {"title", f.title}, {"boxFieldSeparator", layout::box_field_separator},
        {"captionShrinkPoints", f.caption_shrink_points}, {"smallestCaptionPoints", f.smallest_caption_points}};
    json controls = json::array();
    for (const layout::control& c : layout::controls) {
        json shows = json::array();
        for (const std::string_view field : {c.shows, c.then})
            if (!field.empty())
                shows.push_back(field);
        json control = {{"name", c.name}, {"kind", kind_name(c.kind)}, {"text", c.text}, {"shows", shows},
            {"tab", c.tab}, {"at", {c.at.left, c.at.top, c.at.width, c.at.height}}};
        if (c.kind == layout::kind::caption)
            control["room"] = layout::caption_room(c);
        controls.push_back(control);
    }
    json formats = json::array();
    for (const auto& format : hoopforge::formats::format_table) {
        json entry = {{"name", format.name}, {"title", format.title}, {"extension", format.extension},
            {"mediaType", format.media_type}, {"season", format.uses_season}, {"summary", format.summary},
            {"words", format.words}};
        // A class for the game is the size of the game's own, unless asked otherwise.
        if (format.id == hoopforge::formats::format::bbgm) {
            entry["classSize"] = hoopforge::formats::bbgm_class_size;
            entry["words"] = std::string(format.words) + " The game's draft class is "
                + std::to_string(hoopforge::formats::bbgm_class_size) + " prospects.";
        }
        formats.push_back(entry);
    }
    return "// Made by the build (web/site_tables.cpp) from the window's layout table and the formats' table.\n"
           "// The window's form; its controls, measures in twips (a caption's room: how wide it may grow), "
        + std::to_string(layout::twips_per_pixel)
        + " to a CSS pixel.\nexport const twipsPerPixel = " + std::to_string(layout::twips_per_pixel)
        + ";\nexport const form = " + form.dump() + ";\nexport const controls = " + lines(controls) + ";\n"
        + "// The formats a class is made in; season: whether the season changes its bytes;\n"
          "// classSize: the count a class of the format has unless one is asked for.\n"
          "export const formats = "
        + lines(formats) + ";\n";
}

std::string classic_sheet()
{
    const layout::form& f = layout::newgame;
    std::string css = "/* Made by the build (web/site_tables.cpp) from the window's layout table: the classic view's\n"
                      "   measures, colours, faces and size. */\n";
    css += "#" + std::string(f.name) + " {\n    width: " + css_length(f.client.width)
        + ";\n    height: " + css_length(f.client.height) + ";\n    --ground: " + css_colour(f.ground)
        + ";\n    --box-ground: " + css_colour(f.box_ground) + ";\n    --report-ground: " + css_colour(f.report_ground)
        + ";\n    --picture-ground: " + css_colour(f.picture_ground)
        + ";\n    --caption-text: " + css_colour(f.caption_text) + ";\n    font-family: " + css_faces(f.faces)
        + ";\n    font-size: " + json(f.caption_points).dump() + "pt;\n}\n";
    for (const layout::control& c : layout::controls)
        css += css_id(c.name) + " { left: " + css_length(c.at.left) + "; top: " + css_length(c.at.top)
            + "; width: " + css_length(c.at.width) + "; height: " + css_length(c.at.height) + "; }\n";
    return css;
}

bool write_file(const char* path, const std::string& text)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: site_tables <site_tables.js> <classic.css>\n", stderr);
        return 2;
    }
    if (!write_file(argv[1], tables_module()) || !write_file(argv[2], classic_sheet())) {
        std::perror("site_tables");
        return 1;
    }
    return 0;
}
