/*
 * Turns a NACK reason code into a name or a sentence for the user. Both public functions look the
 * code up through entryOf() and fall back to codeText(), which prints the number, so every 16-bit
 * code yields some text.
 */
#include "RdmNack.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace zeph::protocol {

namespace {

// Both views point at string literals, so they stay valid for the whole run; callers get
// std::string copies.
struct NackEntry {
    std::string_view name;
    std::string_view text;
};

// Indexed by the reason code.
constexpr std::array<NackEntry, 0x14> kNacks{{
    {"NR_UNKNOWN_PID", "The device does not support this parameter."},
    {"NR_FORMAT_ERROR", "The device could not read the request's data."},
    {"NR_HARDWARE_FAULT", "The device has a hardware fault."},
    {"NR_PROXY_REJECT", "The proxy is not the line's controller."},
    {"NR_WRITE_PROTECT", "The setting is write-protected at present."},
    {"NR_UNSUPPORTED_COMMAND_CLASS", "The device does not allow this for the parameter."},
    {"NR_DATA_OUT_OF_RANGE", "The value is out of the device's range."},
    {"NR_BUFFER_FULL", "The device's buffer is full."},
    {"NR_PACKET_SIZE_UNSUPPORTED", "The request is too long for the device."},
    {"NR_SUB_DEVICE_OUT_OF_RANGE", "The device has no such sub-device."},
    {"NR_PROXY_BUFFER_FULL", "The proxy's buffer is full."},
    {"NR_ACTION_NOT_SUPPORTED", "The device does not support this action."},
    {"NR_ENDPOINT_NUMBER_INVALID", "The device has no such endpoint."},
    {"NR_INVALID_ENDPOINT_MODE", "The endpoint mode is not valid."},
    {"NR_UNKNOWN_UID", "The device does not know this UID."},
    {"NR_UNKNOWN_SCOPE", "The device does not know this scope."},
    {"NR_INVALID_STATIC_CONFIG_TYPE", "The static configuration type is not valid."},
    {"NR_INVALID_IPV4_ADDRESS", "The IPv4 address is not valid."},
    {"NR_INVALID_IPV6_ADDRESS", "The IPv6 address is not valid."},
    {"NR_INVALID_PORT", "The port is not valid."},
}};

// The code is the table index, so the entries must stay in code order without gaps. The enum may
// hold any value a device sent: 0x13 finds the last entry, 0x14 gives null.
const NackEntry* entryOf(RdmNackReason reason) {
    const auto code = static_cast<std::size_t>(reason);
    return code < kNacks.size() ? &kNacks[code] : nullptr;
}

// The format must take exactly one unsigned value. The longer of the two in use gives 22
// characters, such as "Unknown reason 0x0014.", which fits the buffer with its terminator;
// snprintf would cut a longer one.
std::string codeText(const char* format, RdmNackReason reason) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(reason));
    return text;
}

}  // namespace

std::string rdmNackName(RdmNackReason reason) {
    if (const NackEntry* entry = entryOf(reason)) return std::string(entry->name);
    return codeText("NR_0x%04X", reason);
}

std::string rdmNackText(RdmNackReason reason) {
    if (const NackEntry* entry = entryOf(reason)) return std::string(entry->text);
    return codeText("Unknown reason 0x%04X.", reason);
}

}  // namespace zeph::protocol
