// Hoopforge: the writers' tests: quoting, long rows, and the format table against each writer's bytes
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "formats/writer.h"
#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "reading_rows.h"

using namespace hoopforge::formats;
using hoopforge::field_named;
using hoopforge::fields;

// Texts the tables never hold: separators and characters JSON escapes at every
// place around the eight-byte steps of the checks, non-ASCII bytes, and one
// text far longer than a row.
TEST(formats_test, texts_with_separators_are_quoted_and_long_rows_fit)
{
    std::vector<std::string> texts
        = {"", "Senior", "\xc5\xa0kola \xc3\xa9t\xc3\xa9 \xe2\x80\x9c\xe2\x80\x9d", std::string(5000, 'x')};
    for (std::size_t length = 1; length <= 17; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (char special : {',', '"', '\r', '\n', '\\', '\x01', '\x1f', '\x7f'}) {
                std::string text(length, 'a');
                text[at] = special;
                texts.push_back(text);
            }
    for (std::size_t length = 0; length <= 16; ++length)
        for (std::size_t at = 0; at <= length; ++at)
            texts.push_back(std::string(at, 'a') + "\xc3\xa9" + std::string(length - at, 'a'));
    texts.push_back(std::string(5000, '"') + ",");

    hoopforge::pcg_source source(1);
    hoopforge::prospect p = hoopforge::newprospect(source, hoopforge::logo_folder("/schools/"));
    std::string csv, jsonl, bbgm;
    const auto csv_writer = make_writer(format::csv, 2027);
    const auto jsonl_writer = make_writer(format::jsonl, 2027);
    const auto bbgm_writer = make_writer(format::bbgm, 2027);
    csv_writer->begin(csv);
    jsonl_writer->begin(jsonl);
    bbgm_writer->begin(bbgm);
    std::vector<std::string> doubled; // the record holds views of its texts
    for (const std::string& text : texts)
        doubled.push_back(text + text);
    for (const std::string& text : texts) {
        p.first = text;
        p.last = doubled[static_cast<std::size_t>(&text - texts.data())];
        p.logo = text + text;
        csv_writer->write(csv, p, place::later);
        jsonl_writer->write(jsonl, p, place::later);
        bbgm_writer->write(bbgm, p, &text == &texts.front() ? place::first : place::later);
    }
    bbgm_writer->end(bbgm, false);
    const nlohmann::json players = nlohmann::json::parse(bbgm).at("players");
    ASSERT_EQ(players.size(), texts.size());

    // Line breaks inside quotes: split the CSV by its own rules.
    std::vector<std::string> rows(1);
    bool quoted = false;
    for (char c : csv) {
        quoted ^= c == '"';
        rows.back() += c;
        if (!quoted && rows.back().size() >= 2 && rows.back().ends_with("\r\n")) {
            rows.back().resize(rows.back().size() - 2);
            rows.emplace_back();
        }
    }
    ASSERT_EQ(rows.back(), "");
    ASSERT_EQ(rows.size(), texts.size() + 2);
    const auto lines = split_lines(jsonl, "\n");
    ASSERT_EQ(lines.size(), texts.size());
    const auto first = static_cast<std::size_t>(&field_named("first") - std::begin(fields));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        SCOPED_TRACE(i);
        const auto values = csv_fields(rows[i + 1]);
        ASSERT_EQ(values.size(), std::size(fields));
        EXPECT_EQ(values[first], text);
        EXPECT_EQ(values.back(), text + text);
        // Quoted only when it must be, quotes doubled inside.
        std::string written = text;
        if (text.find_first_of(",\"\r\n") != std::string::npos) {
            written.clear();
            for (char c : text)
                written += c == '"' ? "\"\"" : std::string(1, c);
            written = '"' + written + '"';
        }
        EXPECT_NE(rows[i + 1].find(',' + written + ','), std::string::npos);
        const nlohmann::json object = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(object.at("first"), text);
        EXPECT_EQ(object.at("logo"), text + text);
        EXPECT_EQ(players[i].at("firstName"), text);
        EXPECT_EQ(players[i].at("lastName"), text + text);
    }
}

// What the format table says of each format holds of its writer's bytes: the
// season changes them only where the table says so, a class cut into pieces
// written apart joins into the whole exactly where it says pieces join, and
// of those a header row opens exactly the ones it says have one.
TEST(formats_test, the_format_table_says_what_each_writer_does)
{
    hoopforge::pcg_source source(7);
    const hoopforge::logo_folder logos("/schools/");
    const hoopforge::prospect first = hoopforge::newprospect(source, logos);
    const hoopforge::prospect second = hoopforge::newprospect(source, logos);
    const auto document = [&](format f, int season, bool header, bool one, bool two) {
        std::string out;
        const auto writer = make_writer(f, season);
        if (header)
            writer->begin(out);
        if (one)
            writer->write(out, first, place::first);
        if (two)
            writer->write(out, second, one ? place::later : place::first);
        writer->end(out, false);
        return out;
    };
    for (const format_info& f : format_table) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(document(f.id, 1950, true, true, true) != document(f.id, 2150, true, true, true), f.uses_season);
        const bool joined = document(f.id, 2000, true, true, false) + document(f.id, 2000, false, false, true)
            == document(f.id, 2000, true, true, true);
        EXPECT_EQ(joined, f.pieces_join);
        EXPECT_EQ(f.pieces_join && !document(f.id, 2000, true, false, false).empty(), f.header_row);
    }
}
