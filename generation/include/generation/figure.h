// Hoopforge: a per-game figure's text, held inside the record

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace hoopforge {

// A per-game figure's text, kept inside the record: forming or copying one
// takes no heap, and a writer copies its bytes in one fixed-size move. Holds
// any text the number texts form (22 characters at most, "-1.23456789012345e-308").
class figure {
public:
    static constexpr std::size_t capacity = 23;

    figure() = default;
    figure(std::string_view text) { assign(text); }

    figure& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }

    // Longer texts are cut at the capacity; no number text is that long.
    void assign(std::string_view text)
    {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), capacity));
        std::memcpy(chars_, text.data(), size_);
    }

    const char* data() const { return chars_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {chars_, size_}; }
    operator std::string_view() const { return view(); }

    // The whole storage, for the conversions that write into it and for
    // writers that copy all of it at once: the bytes past size() are zero or
    // left from an earlier text.
    char* storage() { return chars_; }
    const char* storage() const { return chars_; }
    void resize(std::size_t n) { size_ = static_cast<std::uint8_t>(n); }

    friend bool operator==(const figure& a, const figure& b) { return a.view() == b.view(); }
    friend bool operator==(const figure& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const figure& f) { return out << f.view(); }

private:
    char chars_[capacity] = {};
    std::uint8_t size_ = 0;
};

static_assert(sizeof(figure) == 24);

} // namespace hoopforge
