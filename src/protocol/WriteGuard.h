#pragma once
// The write guard value in use. Starts as the built-in default; the
// application may replace it from its settings at start-up.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "WriteGuardDefault.h"

namespace zeph::protocol {

using WriteGuardValue = std::array<std::uint8_t, 16>;

class WriteGuard {
public:
    static const WriteGuardValue& current();
    static void replace(const WriteGuardValue& value);
    static void restoreDefault();

    // 32 hexadecimal digits (white space and colons ignored) to a value.
    static std::optional<WriteGuardValue> parseHex(std::string_view text);
    static std::string toHex(const WriteGuardValue& value);
};

}  // namespace zeph::protocol
