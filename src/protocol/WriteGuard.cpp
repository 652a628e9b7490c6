/*
 * Holds one process-wide 16-byte guard value, which starts as the built-in default, and converts
 * such values to and from hexadecimal text. Parsing does not install its result; the caller passes
 * it to replace().
 */
#include "WriteGuard.h"

#include <cctype>

namespace zeph::protocol {

namespace {
WriteGuardValue& slot() {
    static WriteGuardValue value = kDefaultWriteGuard;
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// The reference is to the slot itself, so a later replace() or restoreDefault() shows through it.
const WriteGuardValue& WriteGuard::current() { return slot(); }

void WriteGuard::replace(const WriteGuardValue& value) { slot() = value; }

void WriteGuard::restoreDefault() { slot() = kDefaultWriteGuard; }

std::optional<WriteGuardValue> WriteGuard::parseHex(std::string_view text) {
    WriteGuardValue value{};
    std::size_t nibbles = 0;
    for (char c : text) {
        if (c == ':' || std::isspace(static_cast<unsigned char>(c))) continue;
        const int d = hexDigit(c);
        if (d < 0 || nibbles >= 2 * value.size()) return std::nullopt;
        // The first digit of a pair ends up in the high half: '5' gives 0x05, then 'A' gives 0x5A.
        value[nibbles / 2] = static_cast<std::uint8_t>((value[nibbles / 2] << 4) | d);
        ++nibbles;
    }
    if (nibbles != 2 * value.size()) return std::nullopt;
    return value;
}

std::string WriteGuard::toHex(const WriteGuardValue& value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(2 * value.size());
    for (std::uint8_t b : value) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

}  // namespace zeph::protocol
