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
// The columns a clearing may cover: past the line, over the "^C" that the
// terminal echoes after it, but short of the terminal's last column.
std::atomic<std::size_t> room {widest};

} // namespace

void clear_drawn()
{
    const std::size_t line = drawn.exchange(0);
    if (line == 0)
        return;
    const std::size_t width = std::min(line + 2, room.load());
    write_standard_error(blank.data(), width + 1);
    write_standard_error("\r", 1);
}

} // namespace terminal

void terminal_line::draw(std::string_view text)
{
    // Narrower than the terminal by the "^C" that it echoes after the line,
    // so that neither wraps onto a second line.
    const int columns = standard_error_columns();
    const std::size_t fits
        = columns > 3 ? std::min(static_cast<std::size_t>(columns - 3), terminal::widest) : terminal::widest;
    terminal::room.store(fits + 2);
    text = text.substr(0, fits);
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
