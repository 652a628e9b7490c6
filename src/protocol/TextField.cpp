#include "TextField.h"

#include <algorithm>

namespace zeph::protocol {

namespace {

// Length in bytes of the well-formed UTF-8 character at text[at], 0 when the
// bytes there are not one: a stray continuation byte, a truncated sequence,
// an overlong form, a surrogate (U+D800-U+DFFF) or a value above U+10FFFF.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t secondMin = 0x80;
    std::uint8_t secondMax = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0;  // overlong below U+0800
        if (lead == 0xED) secondMax = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;  // overlong below U+10000
        if (lead == 0xF4) secondMax = 0x8F;  // above U+10FFFF
    } else {
        return 0;  // continuation byte, overlong lead C0/C1, or F5-FF
    }
    if (text.size() - at < length) return 0;
    if (byte(1) < secondMin || byte(1) > secondMax) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string decodeTextField(std::span<const std::uint8_t> field) {
    if (field.empty()) return {};
    const auto body = field.first(field.size() - 1);  // the last byte is the terminator
    std::string text(body.begin(), std::find(body.begin(), body.end(), std::uint8_t{0}));
    if (!isValidUtf8(text)) return {};
    return text;
}

// Text that is not valid UTF-8 is written up to its first malformed byte,
// and a zero byte in the text ends it: the field always holds well-formed
// text followed by zeros, and a caller that passed valid text never notices.
void encodeTextField(std::span<std::uint8_t> field, std::string_view text,
                     std::size_t maxChars) {
    if (field.empty()) return;
    const std::size_t capacity = field.size() - 1;  // room for the terminating zero
    std::size_t bytes = 0;
    for (std::size_t chars = 0; chars < maxChars && bytes < text.size(); ++chars) {
        if (text[bytes] == '\0') break;
        const std::size_t length = characterLength(text, bytes);
        if (length == 0 || bytes + length > capacity) break;
        bytes += length;
    }
    std::copy_n(text.begin(), bytes, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(bytes), field.end(), std::uint8_t{0});
}

}  // namespace zeph::protocol
