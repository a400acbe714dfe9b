// Hoopforge: the terminal line's drawing, the same on every system
#include "platform/terminal_line.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "terminal_line_system.h"

namespace hoopforge::platform {

namespace terminal {

namespace {

constexpr std::size_t widest = 510; // a longer text is cut

// A carriage return and as many spaces as the widest line: what clears a
// line, written as it is by a signal handler.
constexpr auto blank = [] {
    std::array<char, widest + 1> text {};
    text.fill(' ');
    text[0] = '\r';
    return text;
}();

std::atomic<std::size_t> drawn {0}; // the width of the line on the terminal

} // namespace

void clear_drawn()
{
    const std::size_t width = drawn.exchange(0);
    if (width == 0)
        return;
    write_standard_error(blank.data(), width + 1);
    write_standard_error("\r", 1);
}

} // namespace terminal

void terminal_line::draw(std::string_view text)
{
    text = text.substr(0, terminal::widest);
    const std::size_t before = terminal::drawn.load();
    // The new text over the old, and spaces over what is left of a longer one.
    std::array<char, terminal::widest + 1> line {};
    line[0] = '\r';
    std::memcpy(line.data() + 1, text.data(), text.size());
    const std::size_t width = std::max(before, text.size());
    std::memset(line.data() + 1 + text.size(), ' ', width - text.size());
    terminal::drawn.store(width);
    terminal::write_standard_error(line.data(), width + 1);
}

void terminal_line::clear()
{
    terminal::clear_drawn();
}

} // namespace hoopforge::platform
