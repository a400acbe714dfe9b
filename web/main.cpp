// The page's way into the library: one prospect of a seed, and a class's
// document in pieces (its opening, chunks of rows, its closing), so that
// workers can each make a shard of rows and the page joins them in order.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "formats/bbgm/game_view.h"
#include "formats/format_table.h"
#include "formats/writer.h"
#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "request/request.h"
#include "request/row_driver.h"

using emscripten::val;

namespace {

// The logos lie in schools/ beside the page, so `logo` is a relative address.
const hoopforge::logo_folder page_logos {"schools/"};

namespace request = hoopforge::request;
using request::field;

// The form's fields as the page names them beside each field, and as its
// problems are keyed.
constexpr request::field_names form_names {
    .count = "Count", .seed = "Seed", .start = "Start", .format = "Format", .season = "Season"};
constexpr request::field_names form_keys {
    .count = "count", .seed = "seed", .start = "start", .format = "format", .season = "season"};

// Beyond the tool's ranges the page has a ceiling of its own on a class's
// size: it holds the class until it downloads.
constexpr std::int64_t page_count_highest = 10'000'000;

// The form's fields as texts, as typed. An empty seed is one the page picks,
// so any seed stands in for it here.
request::checked check_texts(
    std::string count, std::string seed, std::string start, std::string season, std::string format)
{
    request::given_request given;
    given.count = request::given::typed(std::move(count));
    given.seed = request::given::typed(seed.empty() ? "0" : std::move(seed));
    given.start = request::given::typed(std::move(start));
    given.season = request::given::typed(std::move(season));
    given.format = request::given::typed(std::move(format));
    return request::check(given, form_names);
}

// Each field with a problem and its message, in the tool's words with the
// field's name; the others are left out.
val check_form(std::string count, std::string seed, std::string start, std::string season, std::string format)
{
    const request::checked checked = check_texts(count, seed, start, season, format);
    val problems = val::object();
    for (const request::problem& p : checked.problems)
        problems.set(std::string(form_keys.of(p.at)), p.words);
    if (checked.passed && checked.passed->count() > page_count_highest)
        problems.set(std::string(form_keys.of(field::count)),
            "The page makes classes of at most " + std::to_string(page_count_highest)
                + " prospects; hoopforge-cli makes larger ones, in shards");
    return problems;
}

// The formats the form offers, with their file extensions, from the table
// the tool reads.
val format_table()
{
    val formats = val::array();
    for (const auto& f : hoopforge::formats::format_table) {
        val entry = val::object();
        entry.set("name", std::string(f.name));
        entry.set("extension", std::string(f.extension));
        entry.set("summary", std::string(f.summary));
        formats.call<void>("push", entry);
    }
    return formats;
}

// Prospect 0 of a seed, as its fields' texts by name.
val shown_prospect(std::uint64_t seed)
{
    const hoopforge::prospect p = hoopforge::newprospect(seed, 0, page_logos);
    val shown = val::object();
    for (const hoopforge::field& f : hoopforge::fields)
        shown.set(std::string(f.name), f.shown(p));
    return shown;
}

// Prospect 0 of a seed given as decimal text.
val prospect_of_seed(std::string seed)
{
    request::given_request given;
    given.seed = request::given::typed(std::move(seed));
    const request::checked checked = request::check(given, form_names);
    return shown_prospect(checked.passed ? *checked.passed->seed() : 0);
}

// Randomize's prospect: prospect 0 of a seed drawn from the system, as the
// tool draws one, and that seed as decimal text.
val random_prospect()
{
    const std::uint64_t seed = hoopforge::random_seed();
    val drawn = val::object();
    drawn.set("seed", std::to_string(seed));
    drawn.set("prospect", shown_prospect(seed));
    return drawn;
}

std::unique_ptr<hoopforge::formats::record_writer> writer_for(const std::string& format, int season)
{
    const auto* info = hoopforge::formats::find_format(format);
    return hoopforge::formats::make_writer(info ? info->id : hoopforge::formats::format::csv, season);
}

// A copy of the text's bytes as a Uint8Array of its own, which a worker can
// hand over without copying again.
val bytes_of(const std::string& text)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    return val(emscripten::typed_memory_view(text.size(), data)).call<val>("slice");
}

val document_begin(std::string format, int season)
{
    std::string out;
    writer_for(format, season)->begin(out);
    return bytes_of(out);
}

val document_end(std::string format, int season, bool empty)
{
    std::string out;
    writer_for(format, season)->end(out, empty);
    return bytes_of(out);
}

// Rows start ... start + count - 1 of a seed's class into out; `first`: the
// chunk opens the document's rows. A chunk of a form the check refuses throws
// its first problem, as a JavaScript Error.
void make_rows(
    std::string& out, std::string format, int season, std::string seed, std::string start, int count, bool first)
{
    const request::checked checked
        = check_texts(std::to_string(count), std::move(seed), std::move(start), std::to_string(season), format);
    if (!checked.passed)
        val::global("Error").new_(checked.problems.front().words).throw_();
    out.clear();
    request::row_driver driver(*checked.passed, page_logos);
    request::document_text text(*checked.passed, first);
    driver.drive({0, count}, [&](std::int64_t row, const hoopforge::prospect& p) { text.row(out, row, p); });
}

// The rows as a Uint8Array of their own.
val document_rows(std::string format, int season, std::string seed, std::string start, int count, bool first)
{
    static std::string out;
    make_rows(out, std::move(format), season, std::move(seed), std::move(start), count, first);
    return bytes_of(out);
}

// The columns Basketball GM will show of rows start ... start + count - 1 of
// a class once imported, for the preview: each column's heading and title,
// its values and their sort keys. None for a format the game does not take,
// or for a form the check refuses.
val game_columns(std::string format, int season, std::string seed, std::string start, int count)
{
    namespace formats = hoopforge::formats;
    val columns = val::array();
    const formats::format_info* info = formats::find_format(format);
    if (info == nullptr || info->id != formats::format::bbgm)
        return columns;
    const request::checked checked
        = check_texts(std::to_string(count), std::move(seed), std::move(start), std::to_string(season), format);
    if (!checked.passed)
        return columns;
    std::vector<formats::game_view> views;
    request::row_driver driver(*checked.passed, page_logos);
    driver.drive(
        {0, count}, [&](std::int64_t, const hoopforge::prospect& p) { views.push_back(formats::game_view_of(p)); });
    static_assert(std::size(formats::game_columns) == 3, "position, overall, potential");
    for (std::size_t c = 0; c < std::size(formats::game_columns); ++c) {
        val values = val::array(), keys = val::array();
        for (const formats::game_view& v : views) {
            const int key = c == 0 ? static_cast<int>(v.position) : c == 1 ? v.overall : v.potential;
            keys.call<void>("push", key);
            if (c == 0)
                values.call<void>("push", std::string(formats::position_names[static_cast<std::size_t>(v.position)]));
            else
                values.call<void>("push", key);
        }
        val column = val::object();
        column.set("heading", std::string(formats::game_columns[c].heading));
        column.set("title", std::string(formats::game_columns[c].title));
        column.set("values", values);
        column.set("keys", keys);
        columns.call<void>("push", column);
    }
    return columns;
}

// Chunks of rows kept in the library's memory under their caller's numbers,
// so that a worker writes each to the class's file from here, uncopied, once
// it knows where in the file the chunk goes; texts of chunks written are kept
// for the next, so that each grows to a chunk's size once.
std::unordered_map<int, std::string> kept_rows;
std::vector<std::string> spare_texts;

// Makes the rows as document_rows does and keeps them; returns their size in bytes.
double keep_rows(int id, std::string format, int season, std::string seed, std::string start, int count, bool first)
{
    std::string out;
    if (!spare_texts.empty()) {
        out = std::move(spare_texts.back());
        spare_texts.pop_back();
    }
    make_rows(out, std::move(format), season, std::move(seed), std::move(start), count, first);
    const auto size = static_cast<double>(out.size());
    kept_rows[id] = std::move(out);
    return size;
}

// A view of a kept chunk: valid until the memory next grows, so taken just
// before it is written.
val kept_rows_view(int id)
{
    const std::string& out = kept_rows.at(id);
    return val(emscripten::typed_memory_view(out.size(), reinterpret_cast<const unsigned char*>(out.data())));
}

void drop_rows(int id)
{
    const auto kept = kept_rows.find(id);
    spare_texts.push_back(std::move(kept->second));
    kept_rows.erase(kept);
}

} // namespace

EMSCRIPTEN_BINDINGS(hoopforge)
{
    emscripten::function("checkForm", &check_form);
    emscripten::function("formatTable", &format_table);
    emscripten::function("prospectOfSeed", &prospect_of_seed);
    emscripten::function("randomProspect", &random_prospect);
    emscripten::function("documentBegin", &document_begin);
    emscripten::function("documentRows", &document_rows);
    emscripten::function("documentEnd", &document_end);
    emscripten::function("keepRows", &keep_rows);
    emscripten::function("keptRowsView", &kept_rows_view);
    emscripten::function("dropRows", &drop_rows);
    emscripten::function("gameColumns", &game_columns);
}
