#pragma once
// What a node can be given as its network settings, and where a packet that
// names no node by MAC address may be sent: stricter than ValidateIP and
// ValidateSubnet, which judge only whether a text parses and a mask's shape.
// Texts are parsed by the inet_aton rules of Ipv4.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zeph::protocol {

// A contiguous mask of 1 to 30 one bits: 0.0.0.0 leaves the node no subnet,
// /31 and /32 leave it no host address beside the network and broadcast ones.
bool isUsableSubnetMask(std::string_view mask);

// An address a node can answer from: not in 0.0.0.0/8, not loopback, not
// multicast or above (which takes in 255.255.255.255). When mask is usable,
// also neither the network nor the broadcast address of its subnet.
bool isUsableHostAddress(std::string_view address, std::string_view mask);

// The texts an address change takes for a node's network settings:
// ValidateSubnet and ValidateIP with the usability rules above. A mask that
// parses and is usable; an address usable under the mask typed beside it; a
// gateway that parses (0.0.0.0: none).
bool isSettableSubnetMask(std::string_view mask);
bool isSettableAddress(std::string_view address, std::string_view mask);
bool isSettableGateway(std::string_view gateway);

// The address in dotted decimal, as the node will get it ("10.1" is
// 10.0.0.1); empty when the text does not parse.
std::string dottedDecimal(std::string_view address);

// The first address from `address` upward that is none of `taken` (texts that
// do not parse are passed over) and not the network address, as long as it
// stays a usable host of own's subnet under mask; nothing when that subnet has
// none left or address does not parse. An address outside own's subnet (the
// fixed proposal for a subnet too small for the model's host numbers) is
// returned as it is: mask says nothing about the block it lies in.
std::optional<std::string> firstFreeAddress(std::string_view address, std::string_view own,
                                            std::string_view mask,
                                            std::span<const std::string> taken);

}  // namespace zeph::protocol
