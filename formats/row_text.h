// Hoopforge: a row's text written straight into the output, and the tests for texts that need quoting or escapes

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "generation/digits.h"
#include "generation/figure.h"

namespace hoopforge::formats {

inline constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;

// The high bit of each byte of `bytes` that equals c.
inline constexpr std::uint64_t bytes_equal(std::uint64_t bytes, unsigned char c)
{
    const std::uint64_t zero_where_c = bytes ^ (ones * c);
    return (zero_where_c - ones) & ~zero_where_c & highs;
}

// Whether `holds` finds what it looks for in some eight bytes of the text,
// eight at a time, since every row's logo path is long. A short text is
// padded with a letter, which neither test looks for.
template <typename test> inline bool found_in(std::string_view text, test holds)
{
    const std::size_t n = text.size();
    std::uint64_t bytes = ones * 'a';
    if (n < 8) {
        // Read in place, not copied first: bytes copied a few at a time and
        // read back at once wait for the copy. From four characters on, the
        // first four and the last four, which overlap, hold them all.
        if (n >= 4) {
            std::uint32_t first = 0, last = 0;
            std::memcpy(&first, text.data(), 4);
            std::memcpy(&last, text.data() + n - 4, 4);
            return holds(first | std::uint64_t {last} << 32);
        }
        for (std::size_t i = 0; i < n; ++i)
            bytes = bytes << 8 | static_cast<unsigned char>(text[i]);
        return holds(bytes);
    }
    for (std::size_t at = 0; at < n - 8; at += 8) {
        std::memcpy(&bytes, text.data() + at, 8);
        if (holds(bytes))
            return true;
    }
    std::memcpy(&bytes, text.data() + n - 8, 8); // the last eight, overlapping what went before
    return holds(bytes);
}

// Whether a CSV field must be quoted: it holds a comma, a quote or a line
// break. All four lie below '-', which few bytes of names and paths do, so
// eight bytes without one need no closer look.
inline bool needs_quotes(std::string_view text)
{
    return found_in(text, [](std::uint64_t bytes) {
        if (((bytes - ones * '-') & ~bytes & highs) == 0)
            return false;
        return (bytes_equal(bytes, ',') | bytes_equal(bytes, '"') | bytes_equal(bytes, '\r') | bytes_equal(bytes, '\n'))
            != 0;
    });
}

// Whether a JSON string needs more than its quotes: it holds a byte below
// 0x20 or from 0x7f, a quote or a backslash. Plain ASCII, which is every text
// of the tables, is its own escape.
inline bool needs_escapes(std::string_view text)
{
    return found_in(text, [](std::uint64_t bytes) {
        // From 0x80 the high bit is set; of the low seven bits, adding 0x60
        // leaves it clear below 0x20 and adding 1 sets it at 0x7f.
        const std::uint64_t low = bytes & ~highs;
        const std::uint64_t outside = bytes | ~(low + ones * 0x60) | (low + ones);
        return ((outside & highs) | bytes_equal(bytes, '"') | bytes_equal(bytes, '\\')) != 0;
    });
}

// Writing one row straight into the output: the string grows by the most the
// row can take, the row is written through a plain pointer, and the string is
// cut back to it. Whole numbers and figures are copied in moves of a fixed
// size, which may reach past their text into that room.
class row {
public:
    row(std::string& out, std::size_t room)
        : out_(out)
        , start_(out.size())
    {
        out.resize(start_ + room);
        at_ = out.data() + start_;
    }

    ~row() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }

    row(const row&) = delete;
    row& operator=(const row&) = delete;

    void put(char c) { *at_++ = c; }
    void unput() { --at_; }

    // Short texts, as most names are, in two moves that overlap, without a
    // call to the library's copy.
    [[gnu::always_inline]] void put(std::string_view text)
    {
        const std::size_t n = text.size();
        const char* from = text.data();
        if (n >= 8 && n <= 16) {
            copy_pair<std::uint64_t>(from, n);
        } else if (n > 16) {
            // Sixteen bytes at a time, the last sixteen overlapping what went before.
            for (std::size_t i = 0; i + 16 < n; i += 16)
                copy_pair<std::uint64_t>(from + i, 16, i);
            copy_pair<std::uint64_t>(from + n - 16, 16, n - 16);
        } else if (n >= 4) {
            copy_pair<std::uint32_t>(from, n);
        } else {
            std::memcpy(at_, from, n);
        }
        at_ += n;
    }

    // A short text known at compile time, copied in one move of 16 bytes.
    void put_short(const char (&text)[16], std::size_t size)
    {
        std::memcpy(at_, text, 16);
        at_ += size;
    }

    [[gnu::always_inline]] void put_whole(std::int16_t n) { at_ = hoopforge::digits::whole(at_, n); }

    [[gnu::always_inline]] void put_figure(const figure& f)
    {
        std::memcpy(at_, f.storage(), figure::capacity);
        at_ += f.size();
    }

    // RFC 4180: quoted only when it holds a comma, a quote or a line break,
    // quotes doubled inside.
    void put_csv_text(std::string_view text)
    {
        if (!needs_quotes(text))
            return put(text);
        put('"');
        for (char c : text) {
            if (c == '"')
                put('"');
            put(c);
        }
        put('"');
    }

private:
    // The first and the last sizeof(word) bytes of n, from one to two words
    // long, to `offset` past the row's end.
    template <typename word> void copy_pair(const char* from, std::size_t n, std::size_t offset = 0)
    {
        word first = 0, last = 0;
        std::memcpy(&first, from, sizeof first);
        std::memcpy(&last, from + n - sizeof last, sizeof last);
        std::memcpy(at_ + offset, &first, sizeof first);
        std::memcpy(at_ + offset + n - sizeof last, &last, sizeof last);
    }

    std::string& out_;
    std::size_t start_;
    char* at_ = nullptr;
};

// A JSON string of the text, quotes and escapes and all; bytes that are not
// UTF-8 become U+FFFD. For the texts needs_escapes finds, which are few.
inline std::string json_string(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace hoopforge::formats
