#include "RdmText.h"

#include <algorithm>

#include "TextField.h"

namespace zeph::protocol {

namespace {

constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7E;

}  // namespace

std::optional<std::string> decodeRdmText(Bytes bytes) {
    if (bytes.size() > kRdmTextMaxSize) return std::nullopt;
    std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
    if (!isValidUtf8(text)) return std::string();
    return text;
}

bool isRdmText(std::string_view text) {
    return text.size() <= kRdmTextMaxSize &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= kFirstPrintable && c <= kLastPrintable; });
}

std::optional<std::vector<std::uint8_t>> encodeRdmText(std::string_view text) {
    if (!isRdmText(text)) return std::nullopt;
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace zeph::protocol
