// Hoopforge: the double kind of a quotient's text, from its two integers

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "generation/numeric.h"
#include "number_texts.h"

// The double kind of a quotient's text, worked out from its two integers.

namespace hoopforge::number_texts {

namespace {

// n / d for n below 2^58 and d from 2 to 29: with 128-bit integers, as
// n x ceil(2^64 / d) / 2^64, a multiplication by the divisor's rounded-up
// reciprocal (Granlund and Montgomery, "Division by invariant integers using
// multiplication", PLDI 1994), whose error (below n / 2^64 <= 1/64) never
// reaches the next multiple of 1/d, in a few cycles where a division takes
// dozens.
#ifdef __SIZEOF_INT128__
constexpr auto reciprocals = [] {
    std::array<std::uint64_t, 30> table {};
    for (std::uint64_t d = 2; d < table.size(); ++d)
        table[d] = ~std::uint64_t {0} / d + 1; // ceil(2^64 / d)
    return table;
}();

inline std::uint64_t divided(std::uint64_t n, int d)
{
    __extension__ typedef unsigned __int128 product;
    return static_cast<std::uint64_t>((static_cast<product>(n) * reciprocals[static_cast<std::size_t>(d)]) >> 64);
}
#else
inline std::uint64_t divided(std::uint64_t n, int d)
{
    return n / static_cast<std::uint64_t>(d);
}
#endif

// The double kind of total / games for 0 < total <= 32767 and 2 <= games <=
// 29, in integers, without the division of doubles (whose latency the rest
// would wait for). The double nearest the quotient is m x 2^-k with
// m = total x 2^k / games rounded half to even; it lies off the quotient by
// off / (games x 2^k), off = m x games - total x 2^k. The 15 digits are those
// of the quotient, (total x 10^s) / games, and their rounding is decided for
// the double: by the sign of twice the double's fraction of a last digit,
// less one, times games, a sum with few enough significant bits to be exact
// in a double. numeric_test compares every total and number of games with the
// library. Returns nullptr for other arguments.
char* quotient_text(char* out, int total, int games)
{
    if (total <= 0 || total > 32767 || games < 2 || games > 29)
        return nullptr;
    // total / games >= 1/29, so the exponent is -2 or more.
    const int exponent = -2 + (10 * total >= games) + (total >= games) + (total >= 10 * games) + (total >= 100 * games)
        + (total >= 1000 * games) + (total >= 10000 * games);
    const int s = 14 - exponent; // 10 ... 16
    // total x 10^s is below 10 x games x 10^14 < 2^55.
    const std::uint64_t scaled = static_cast<std::uint64_t>(total) * powers_of_ten[s];
    const auto divisor = static_cast<std::uint64_t>(games);
    std::uint64_t kept = divided(scaled, games);
    const std::uint64_t rest = scaled - kept * divisor;

    // floor(log2(total / games)), from the two numbers' leading bits.
    const int total_bits = std::bit_width(static_cast<unsigned>(total)) - 1;
    const int games_bits = std::bit_width(static_cast<unsigned>(games)) - 1;
    const bool below
        = (static_cast<unsigned>(total) << (15 - total_bits)) < (static_cast<unsigned>(games) << (15 - games_bits));
    const int k = 52 - (total_bits - games_bits - below); // 38 ... 57: total x 2^k < 2^53 x games < 2^58
    const std::uint64_t shifted = static_cast<std::uint64_t>(total) << k;
    const std::uint64_t m = divided(shifted, games);
    const std::uint64_t m_rest = shifted - m * divisor;
    const bool up = 2 * m_rest > divisor || (2 * m_rest == divisor && (m & 1) != 0);
    const auto off = up ? static_cast<std::int64_t>(divisor - m_rest) : -static_cast<std::int64_t>(m_rest);

    const std::uint64_t scale_bits = static_cast<std::uint64_t>(1023 - k) << 52; // 2^-k
    double scale = 0;
    std::memcpy(&scale, &scale_bits, sizeof scale);
    const double beyond = (2.0 * static_cast<double>(rest) - static_cast<double>(games))
        + 2.0 * static_cast<double>(off) * static_cast<double>(powers_of_ten[s]) * scale;
    kept += (beyond > 0) | ((beyond == 0) & kept);
    if (kept == powers_of_ten[15]) // not met by these quotients; kept for safety
        return nullptr;
    return lay_out(out, kept, 15, exponent);
}

} // namespace

void double_quotient(int total, int games, figure& into)
{
    if (const char* end = quotient_text(into.storage(), total, games)) {
        into.resize(static_cast<std::size_t>(end - into.storage()));
        return;
    }
    text_double(static_cast<double>(total) / games, into);
}

void single_quotient(int total, int games, figure& into)
{
    text_single(static_cast<double>(total) / games, into);
}

} // namespace hoopforge::number_texts
