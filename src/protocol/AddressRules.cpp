/*
 * Judges address texts as subnet masks, host addresses and gateways, and searches a subnet for a
 * free host address. The exported functions turn text into 32-bit numbers with the first octet in
 * the top byte, and the helpers decide by bit arithmetic. A mask that does not parse or is not
 * usable counts as no mask, so the subnet tests are then left out, not failed.
 */
#include "AddressRules.h"

#include <algorithm>
#include <vector>

#include "ArtNetNode.h"
#include "Ipv4.h"

namespace zeph::protocol {

namespace {

constexpr int kShortestMaskBits = 1;
constexpr int kLongestMaskBits = 30;
constexpr std::uint32_t kThisNetwork = 0x00;  // 0.0.0.0/8
constexpr std::uint32_t kLoopback = 0x7F;     // 127.0.0.0/8
constexpr std::uint32_t kMulticast = 0xE0;    // 224.0.0.0 and everything above

int oneBits(std::uint32_t mask) {
    int bits = 0;
    for (; mask & 0x80000000u; mask <<= 1) ++bits;
    return bits;
}

bool usableMask(std::uint32_t mask) {
    const std::uint32_t hostBits = ~mask;
    const int bits = oneBits(mask);
    // Host bits in one block at the low end share no bit with their successor: 0xFF & 0x100 is 0.
    // For mask 0 the sum wraps to 0 and passes, so the bit count has to refuse it.
    return (hostBits & (hostBits + 1)) == 0 && bits >= kShortestMaskBits &&
           bits <= kLongestMaskBits;
}

bool usableHost(std::uint32_t address, std::optional<std::uint32_t> mask) {
    const std::uint32_t first = address >> 24;
    if (first == kThisNetwork || first == kLoopback || first >= kMulticast) return false;
    if (!mask || !usableMask(*mask)) return true;
    const std::uint32_t host = address & ~*mask;
    return host != 0 && host != ~*mask;
}

std::optional<std::uint32_t> usableMaskOf(std::string_view text) {
    const auto mask = parseIpv4(text);
    return mask && usableMask(*mask) ? mask : std::nullopt;
}

}  // namespace

bool isUsableSubnetMask(std::string_view mask) { return usableMaskOf(mask).has_value(); }

bool isUsableHostAddress(std::string_view address, std::string_view mask) {
    const auto a = parseIpv4(address);
    return a && usableHost(*a, usableMaskOf(mask));
}

bool isSettableSubnetMask(std::string_view mask) {
    // ValidateSubnet alone passes a text that does not parse.
    return ArtNetNode::ValidateSubnet(mask) && isUsableSubnetMask(mask);
}

bool isSettableAddress(std::string_view address, std::string_view mask) {
    return ArtNetNode::ValidateIP(address) && isUsableHostAddress(address, mask);
}

bool isSettableGateway(std::string_view gateway) { return ArtNetNode::ValidateIP(gateway); }

std::string dottedDecimal(std::string_view address) {
    const auto a = parseIpv4(address);
    return a ? formatIpv4(*a) : std::string();
}

std::optional<std::string> firstFreeAddress(std::string_view address, std::string_view own,
                                            std::string_view mask,
                                            std::span<const std::string> taken) {
    const auto candidate = parseIpv4(address);
    if (!candidate) return std::nullopt;
    const auto m = usableMaskOf(mask);
    const auto computer = parseIpv4(own);
    if (m && computer && ((*candidate ^ *computer) & *m) != 0) return formatIpv4(*candidate);
    std::vector<std::uint32_t> used;
    for (const std::string& text : taken) {
        if (const auto a = parseIpv4(text)) used.push_back(*a);
    }
    // binary_search below needs sorted input.
    std::sort(used.begin(), used.end());
    // Every step passes a taken address or the network address, so this ends
    // after at most used.size() + 1 steps; under a usable mask it stops at the
    // subnet's broadcast address, and 255.255.255.255 is never usable.
    for (std::uint32_t a = *candidate;; ++a) {
        // Steps over the network address before usableHost, which would end the search there.
        if (m && (a & ~*m) == 0) continue;
        if (!usableHost(a, m)) return std::nullopt;
        if (!std::binary_search(used.begin(), used.end(), a)) return formatIpv4(a);
    }
}

}  // namespace zeph::protocol
