// Hoopforge: decimal digits written two at a time into a buffer

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Decimal digits written straight into a caller's buffer, two at a time from
// a table, for the number texts and the tool's rows.

namespace hoopforge::digits {

inline constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";

// Exactly so many digits of n, leading zeros included.
inline void write_2(char* out, std::uint32_t n)
{
    std::memcpy(out, pairs + 2 * n, 2);
}

inline void write_4(char* out, std::uint32_t n)
{
    write_2(out, n / 100);
    write_2(out + 2, n % 100);
}

inline void write_5(char* out, std::uint32_t n)
{
    *out = static_cast<char>('0' + n / 10000);
    write_4(out + 1, n % 10000);
}

inline void write_7(char* out, std::uint32_t n)
{
    *out = static_cast<char>('0' + n / 1000000);
    n %= 1000000;
    write_2(out + 1, n / 10000);
    write_4(out + 3, n % 10000);
}

inline void write_8(char* out, std::uint32_t n)
{
    write_4(out, n / 10000);
    write_4(out + 4, n % 10000);
}

// The digits of n as the values 0 to 9 in the bytes of one word, the first
// digit in the lowest byte, which is its place in memory on a little-endian
// machine: worked out in lanes of one register, with no table and no stores
// (Paul Khuong's split, as Daniel Lemire gives it in "Converting integers to
// fix-digit representations quickly", 2021). Eight digits of n < 10^8,
// leading zeros included:
constexpr std::uint64_t digit_bytes_8(std::uint32_t n)
{
    std::uint64_t v = (n / 10000) | std::uint64_t {n % 10000} << 32;        // two lanes below 10000
    const std::uint64_t hundreds = ((v * 5243) >> 19) & 0x0000007f0000007f; // each lane / 100
    v = hundreds | (v - hundreds * 100) << 16;                              // four lanes below 100
    const std::uint64_t tens = ((v * 103) >> 10) & 0x000f000f000f000f;      // each lane / 10
    return tens | (v - tens * 10) << 8;
}

// Four digits of n < 10^4, leading zeros included.
constexpr std::uint32_t digit_bytes_4(std::uint32_t n)
{
    const std::uint32_t hundreds = (n * 5243) >> 19;
    const std::uint32_t v = hundreds | (n - hundreds * 100) << 16;
    const std::uint32_t tens = ((v * 103) >> 10) & 0x000f000f;
    return tens | (v - tens * 10) << 8;
}

// Room a 16-bit whole number needs at `out` in whole(): "-32768" and the
// fixed-size copy behind it.
inline constexpr std::size_t whole_room = 9;

// A 16-bit whole number as text_int writes it, with no branch on its number
// of digits (which varies from row to row and would be mispredicted). Returns
// the end of the text. Numbers from 0 to 9999, nearly all that rows hold, are
// put together in a register and stored at once.
// Always inline: a row writes twenty of them, and a call each costs what
// the digits do.
[[gnu::always_inline]] inline char* whole(char* out, std::int16_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (n >= 0 && n < 10000) {
            const std::uint32_t values = digit_bytes_4(static_cast<std::uint32_t>(n));
            // Leading zeros are the lowest zero bytes; the last digit always stays.
            const int leading = std::countr_zero(values | 0x01000000) >> 3;
            const std::uint32_t text = (values + 0x30303030) >> (8 * leading);
            std::memcpy(out, &text, 4);
            return out + 4 - leading;
        }
    }
    if (n < 0)
        *out++ = '-';
    const std::uint32_t u = n < 0 ? static_cast<std::uint32_t>(-n) : static_cast<std::uint32_t>(n);
    const int count = 1 + (u >= 10) + (u >= 100) + (u >= 1000) + (u >= 10000);
    char five[16] = {};
    write_5(five, u); // with leading zeros
    std::memcpy(out, five + 5 - count, 8);
    return out + count;
}

} // namespace hoopforge::digits
