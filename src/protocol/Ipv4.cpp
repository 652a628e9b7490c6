#include "Ipv4.h"

#include <array>
#include <cstddef>

namespace zeph::protocol {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// White space of the C locale's isspace.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c, unsigned base) {
    int d = -1;
    if (isDigit(c)) d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d >= 0 && static_cast<unsigned>(d) < base ? d : -1;
}

// One part as strtoul(…, 0) reads it from a text that starts with a digit:
// "0x"/"0X" followed by a hex digit is hexadecimal, another leading 0 octal,
// else decimal. Digits that do not belong to the base end the part (so "0x"
// alone is the part 0 followed by 'x'). Answers nothing above 32 bits.
std::optional<std::uint32_t> readPart(std::string_view text, std::size_t& at) {
    unsigned base = 10;
    if (text[at] == '0') {
        base = 8;
        if (at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
            digitValue(text[at + 2], 16) >= 0) {
            base = 16;
            at += 2;
        }
    }
    std::uint64_t value = 0;
    bool tooBig = false;
    for (int d; at < text.size() && (d = digitValue(text[at], base)) >= 0; ++at) {
        value = value * base + static_cast<unsigned>(d);
        if (value > 0xFFFFFFFFu) {
            tooBig = true;
            value = 0x100000000u;  // keeps the product in range while the digits run on
        }
    }
    if (tooBig) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::uint32_t> parseIpv4(std::string_view text) {
    // A zero byte ends the text, as it ends a C string.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);

    // Largest last part by the number of parts before it.
    static constexpr std::array<std::uint32_t, 4> kLastPartMax{0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFu,
                                                               0xFFu};
    std::uint32_t leading = 0;  // the parts before the last, first octet most significant
    std::size_t count = 0;      // number of parts before the last
    std::size_t at = 0;
    for (;;) {
        if (at >= text.size() || !isDigit(text[at])) return std::nullopt;
        const auto part = readPart(text, at);
        if (!part) return std::nullopt;
        if (at < text.size() && text[at] == '.') {
            if (count >= 3 || *part > 0xFF) return std::nullopt;
            leading |= *part << (8 * (3 - count));
            ++count;
            ++at;
            continue;
        }
        if (at < text.size() && !isSpace(text[at])) return std::nullopt;
        if (*part > kLastPartMax[count]) return std::nullopt;
        return leading | *part;
    }
}

std::string formatIpv4(std::uint32_t address) {
    std::string out;
    out.reserve(15);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xFF);
        if (shift > 0) out += '.';
    }
    return out;
}

}  // namespace zeph::protocol
