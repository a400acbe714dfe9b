// Hoopforge: the page's way into the library (Embind): a prospect of a seed, a class's plan, and its rows in chunks
// The page checks and seeds a class once (planClass) and hands the plan to
// its workers, each of which makes any chunk of it on its own; the page joins
// the chunks in order between the plan's head and tail.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "formats/bbgm/game_view.h"
#include "formats/format_table.h"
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
constexpr request::field_names form_names {.count = "Count",
    .seed = "Seed",
    .start = "Start",
    .format = "Format",
    .season = "Season",
    .seed_wanted = "a Seed"};
constexpr request::field_names form_keys {
    .count = "count", .seed = "seed", .start = "start", .format = "format", .season = "season"};

// Beyond the tool's ranges the page has a ceiling of its own on a class's
// size: it holds the class until it downloads.
constexpr std::int64_t page_count_highest = 10'000'000;

// The form's fields as texts, as typed; an empty seed is none given.
request::checked check_texts(
    std::string count, std::string seed, std::string start, std::string season, std::string format)
{
    request::given_request given;
    given.count = request::given::typed(std::move(count));
    if (!seed.empty())
        given.seed = request::given::typed(std::move(seed));
    given.start = request::given::typed(std::move(start));
    given.season = request::given::typed(std::move(season));
    given.format = request::given::typed(std::move(format));
    return request::check(given, form_names);
}

// The page's chunks of a class, which are not the runner's: the page makes
// rows in a pool of its own (web/site/class_pool.js says why), where each chunk
// crosses between workers by a message that costs about the same for any
// size, so a chunk is longer.
constexpr int page_chunk_rows = 8192;
// Chunks handed out and not yet written or taken by the download, before
// workers wait: room for the two each worker holds (chunk_order.js) and more
// ahead of the writing.
constexpr int page_chunks_in_flight = 32;

// A copy of the text's bytes as a Uint8Array of its own, which a worker can
// hand over without copying again.
val bytes_of(const std::string& text)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    return val(emscripten::typed_memory_view(text.size(), data)).call<val>("slice");
}

// The class a form asks for, checked and seeded once, as the page and its
// workers make it: { problems }, each field's message in the tool's words
// with the field's name, and where there are none { plan }: its seed, start
// and count as decimal texts, season and format, its chunks (chunkRows,
// chunks, inFlight), the document's head and tail as bytes, the download's
// name and media type, and the tool's command that makes the same file.
val plan_class(std::string count, std::string seed, std::string start, std::string season, std::string format)
{
    const request::checked checked = check_texts(count, seed, start, season, format);
    val answer = val::object();
    val problems = val::object();
    for (const request::problem& p : checked.problems)
        problems.set(std::string(form_keys.of(p.at)), p.words);
    const bool too_many = checked.passed && checked.passed->count() > page_count_highest;
    if (too_many)
        problems.set(std::string(form_keys.of(field::count)),
            "The page makes classes of at most " + std::to_string(page_count_highest)
                + " prospects; hoopforge-cli makes larger ones, in shards");
    answer.set("problems", problems);
    if (!checked.passed || too_many)
        return answer;

    const request::request chosen = request::with_seed(*checked.passed);
    const auto& info = *hoopforge::formats::find_format(format);
    const std::string seed_text = std::to_string(*chosen.seed()), start_text = std::to_string(chosen.start()),
                      count_text = std::to_string(chosen.count());
    const std::string name
        = "hoopforge-" + seed_text + "-" + start_text + "-" + count_text + "." + std::string(info.extension);
    request::document_text text(chosen);
    std::string head, tail;
    text.begin(head);
    text.end(tail);

    val plan = val::object();
    plan.set("seed", seed_text);
    plan.set("start", start_text);
    plan.set("count", static_cast<double>(chosen.count()));
    plan.set("season", chosen.season());
    plan.set("format", std::string(info.name));
    plan.set("chunkRows", page_chunk_rows);
    plan.set("chunks", static_cast<double>((chosen.count() + page_chunk_rows - 1) / page_chunk_rows));
    plan.set("inFlight", page_chunks_in_flight);
    plan.set("head", bytes_of(head));
    plan.set("tail", bytes_of(tail));
    plan.set("name", name);
    plan.set("type", std::string(info.media_type));
    plan.set("command",
        "hoopforge-cli --seed " + seed_text + " --start " + start_text + " --count " + count_text
            + (info.uses_season ? " --season " + std::to_string(chosen.season()) : std::string()) + " --format "
            + std::string(info.name) + " --output " + name);
    answer.set("plan", plan);
    return answer;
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

// Rows start ... start + count - 1 of a seed's class into out; `first`: the
// chunk opens the document's rows. A chunk of a form the check refuses throws
// its first problem, as a JavaScript Error.
void make_rows(
    std::string& out, std::string format, int season, std::string seed, std::string start, int count, bool first)
{
    const request::checked checked
        = check_texts(std::to_string(count), std::move(seed), std::move(start), std::to_string(season), format);
    if (!checked.passed || !checked.passed->seed())
        val::global("Error")
            .new_(checked.problems.empty() ? "a chunk needs its class's seed" : checked.problems.front().words)
            .throw_();
    out.clear();
    request::row_driver driver(*checked.passed, page_logos);
    request::document_text text(*checked.passed, first);
    driver.drive({0, count}, [&](std::int64_t row, const hoopforge::prospect& p) { text.row(out, row, p); });
}

// Chunk `index` of a plan's class into out: its rows as the plan's chunks divide them.
void make_chunk(std::string& out, const val& plan, int index)
{
    const int chunk_rows = plan["chunkRows"].as<int>();
    const auto count = static_cast<std::int64_t>(plan["count"].as<double>());
    const std::int64_t first = std::int64_t {index} * chunk_rows;
    if (index < 0 || first >= count)
        val::global("Error").new_("the class has no chunk " + std::to_string(index)).throw_();
    const std::string start
        = std::to_string(std::stoull(plan["start"].as<std::string>()) + static_cast<std::uint64_t>(first));
    make_rows(out, plan["format"].as<std::string>(), plan["season"].as<int>(), plan["seed"].as<std::string>(), start,
        static_cast<int>(std::min<std::int64_t>(chunk_rows, count - first)), index == 0);
}

// The rows as a Uint8Array of their own.
val document_rows(std::string format, int season, std::string seed, std::string start, int count, bool first)
{
    static std::string out;
    make_rows(out, std::move(format), season, std::move(seed), std::move(start), count, first);
    return bytes_of(out);
}

// A plan's chunk as a Uint8Array of its own.
val chunk_bytes(val plan, int index)
{
    static std::string out;
    make_chunk(out, plan, index);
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
    if (!checked.passed || !checked.passed->seed())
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

// Makes a plan's chunk as chunk_bytes does and keeps it under its index;
// returns its size in bytes.
double keep_chunk(val plan, int id)
{
    std::string out;
    if (!spare_texts.empty()) {
        out = std::move(spare_texts.back());
        spare_texts.pop_back();
    }
    make_chunk(out, plan, id);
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
    emscripten::function("planClass", &plan_class);
    emscripten::function("prospectOfSeed", &prospect_of_seed);
    emscripten::function("randomProspect", &random_prospect);
    emscripten::function("documentRows", &document_rows);
    emscripten::function("chunkBytes", &chunk_bytes);
    emscripten::function("keepChunk", &keep_chunk);
    emscripten::function("keptRowsView", &kept_rows_view);
    emscripten::function("dropRows", &drop_rows);
    emscripten::function("gameColumns", &game_columns);
}
