// Model identification from the poll reply, and the IPv4 address checks.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "ArtNetNode.h"
#include "ByteOrder.h"
#include "Framing.h"
#include "Ipv4.h"

namespace zeph::protocol {

namespace {

constexpr std::string_view kUnknown = "Unknown";

// The maker's MAC address prefix.
constexpr std::array<std::uint8_t, 3> kMakerMacPrefix{0x02, 0x7C, 0x4D};

// Models with MAC byte 3 zero, by the high nibble of MAC byte 4.
constexpr std::array<std::string_view, 16> kModelByMacNibble{
    kUnknown,    kUnknown,    "zEPH1",     "zEPH4",      // 0x0 - 0x3
    "zEPH2 TX",  "zEPH2 RDM", kUnknown,    kUnknown,     // 0x4 - 0x7
    "zEPH4 TX",  "zEPH4 RDM", kUnknown,    kUnknown,     // 0x8 - 0xB
    "zEPH1 DIN", "zEPH4 DIN", kUnknown,    kUnknown,     // 0xC - 0xF
};

// Newer models, by OEM code 0x2C67 onwards.
constexpr std::uint8_t kOemHi = 0x2C;
constexpr std::uint8_t kFirstOemLo = 0x67;
constexpr std::array<std::string_view, 8> kModelByOem{
    "VoXIR",          // 0x2C67
    "zEPH4 PRO",      // 0x2C68
    "zEPH2 PRO",      // 0x2C69
    "zEPH1 PRO",      // 0x2C6A
    "zEPH4 PRO DIN",  // 0x2C6B
    "VoXIR4 PRO",     // 0x2C6C
    "kappaBUS2 PRO",  // 0x2C6D
    "zEPH4 PRO ISODIN", // 0x2C6E
};

// Proposed node address when the computer's subnet cannot give one.
constexpr std::string_view kFallbackDefaultIp = "192.168.0.112";
// Longest mask under which a node address is proposed: 24 bits.
constexpr std::uint32_t kLongestDefaultIpMask = 0xFFFFFF00u;
// Host part of the proposed address by model family.
constexpr std::uint32_t kHostZeph1 = 111;
constexpr std::uint32_t kHostDefault = 112;
constexpr std::uint32_t kHostVoxir = 113;

}  // namespace

std::string ArtNetNode::GetDeviceType() const {
    if (!m_nodeValid) return std::string(kUnknown);
    const auto mac = std::span(m_node).subspan(pollreply::kMac, kMacSize);
    if (!std::equal(kMakerMacPrefix.begin(), kMakerMacPrefix.end(), mac.begin())) {
        return std::string(kUnknown);
    }
    if (mac[3] == 0x00) return std::string(kModelByMacNibble[mac[4] >> 4]);

    const std::uint8_t oemHi = m_node[pollreply::kOemHi];
    const std::uint8_t oemLo = m_node[pollreply::kOem];
    if (oemHi != kOemHi || oemLo < kFirstOemLo || oemLo - kFirstOemLo >= int{kModelByOem.size()}) {
        return std::string(kUnknown);
    }
    return std::string(kModelByOem[oemLo - kFirstOemLo]);
}

bool ArtNetNode::IsPixelController() const {
    const std::string model = GetDeviceType();
    return model == "VoXIR" || model == "VoXIR4 PRO";
}

bool ArtNetNode::ValidateIP(std::string_view text) { return parseIpv4(text).has_value(); }

bool ArtNetNode::ValidateSubnet(std::string_view text) {
    const auto mask = parseIpv4(text);
    if (!mask) return true;  // judges only the shape of a mask
    // Ones then zeros: the inverted mask is a run of low ones.
    const std::uint32_t hostBits = ~*mask;
    return (hostBits & (hostBits + 1)) == 0;
}

bool ArtNetNode::CheckSubnetRange(std::string_view address, std::string_view mask) const {
    const auto a = parseIpv4(address);
    const auto m = parseIpv4(mask);
    if (!a || !m) return false;
    // The record's address, valid or not (a fresh record holds 0.0.0.0).
    const std::uint32_t node = loadBe32(m_node, pollreply::kIpAddress);
    return ((*a ^ node) & *m) == 0;
}

std::string ArtNetNode::MakeDefaultIP(std::string_view address, std::string_view mask) const {
    const auto a = parseIpv4(address);
    const auto m = parseIpv4(mask);
    if (!a || !m || *m > kLongestDefaultIpMask || !m_nodeValid) {
        return std::string(kFallbackDefaultIp);
    }
    const std::string model = GetDeviceType();
    std::uint32_t host = kHostDefault;
    if (model.find("zEPH1") != std::string::npos) host = kHostZeph1;
    else if (model.find("VoXIR") != std::string::npos) host = kHostVoxir;

    // A & M is at most M, at most 0xFFFFFF00: adding 114 cannot wrap.
    std::uint32_t proposed = (*a & *m) + host;
    if (proposed == *a) ++proposed;  // the computer's own address
    return formatIpv4(proposed);
}

}  // namespace zeph::protocol
