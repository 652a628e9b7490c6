#pragma once
// RDM messages laid out by hand, byte for byte, between this program's UID
// and one fixture's: as ArtRdm carries them, without the start code 0xCC.
// Each checksum is 0xCC plus every byte before it, modulo 0x10000.

#include <cstdint>
#include <vector>

#include "protocol/RdmUid.h"

namespace zeph::protocol::test {

using Bytes8 = std::vector<std::uint8_t>;

inline constexpr RdmUid kController{0x7FF0, 0x12345678};
inline constexpr RdmUid kFixture{0x7A70, 0x00000001};
inline constexpr std::uint16_t kRdmPortAddress = 0x0123;  // net 1, sub-net 2, universe 3

// GET DEVICE_INFO, transaction 5. The checksum by hand:
//   0xCC + 0x01 + 0x18                     = 229
//   + 0x7A + 0x70 + 0x00 + 0x00 + 0x00 + 0x01 = 464
//   + 0x7F + 0xF0 + 0x12 + 0x34 + 0x56 + 0x78 = 1107
//   + 0x05 + 0x01 + 0x00 + 0x00 + 0x00        = 1113
//   + 0x20 + 0x00 + 0x60 + 0x00               = 1241 = 0x04D9
inline const Bytes8 kGetDeviceInfo{
    0x01,                                // sub-start code
    0x18,                                // message length 24: no parameter data
    0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // destination 7A70:00000001
    0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78,  // source 7FF0:12345678
    0x05,                                // transaction number
    0x01,                                // port ID 1
    0x00,                                // message count
    0x00, 0x00,                          // sub-device: root
    0x20,                                // GET_COMMAND
    0x00, 0x60,                          // DEVICE_INFO
    0x00,                                // PDL
    0x04, 0xD9,                          // checksum 1241
};

// Its ACK with the 19 bytes of DEVICE_INFO.
inline const Bytes8 kDeviceInfoAck{
    0x01,                                // sub-start code
    0x2B,                                // message length 43 = 24 + 19
    0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78,  // destination: the controller
    0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // source: the fixture
    0x05,                                // transaction number, as asked
    0x00,                                // response type ACK
    0x00,                                // message count
    0x00, 0x00,                          // sub-device: root
    0x21,                                // GET_COMMAND_RESPONSE
    0x00, 0x60,                          // DEVICE_INFO
    0x13,                                // PDL 19
    0x01, 0x00,                          //   RDM protocol version 1.0
    0x00, 0x2A,                          //   device model ID 42
    0x01, 0x01,                          //   product category 0x0101 (fixed fixture)
    0x00, 0x01, 0x02, 0x03,              //   software version ID 0x00010203
    0x00, 0x10,                          //   DMX footprint 16
    0x02,                                //   current personality 2
    0x03,                                //   of 3 personalities
    0x00, 0x64,                          //   DMX start address 100
    0x00, 0x00,                          //   no sub-devices
    0x01,                                //   one sensor
    0x05, 0xAC,                          // checksum 1452
};

// NACK_REASON NR_DATA_OUT_OF_RANGE to SET DMX_START_ADDRESS, transaction 6.
inline const Bytes8 kStartAddressNack{
    0x01,                                // sub-start code
    0x1A,                                // message length 26
    0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78,  // destination: the controller
    0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // source: the fixture
    0x06,                                // transaction number
    0x02,                                // response type NACK_REASON
    0x00,                                // message count
    0x00, 0x00,                          // sub-device: root
    0x31,                                // SET_COMMAND_RESPONSE
    0x00, 0xF0,                          // DMX_START_ADDRESS
    0x02,                                // PDL 2
    0x00, 0x06,                          //   NR_DATA_OUT_OF_RANGE
    0x05, 0x86,                          // checksum 1414
};

// ACK_TIMER to GET DEVICE_LABEL, transaction 7: answer in 15 × 100 ms.
inline const Bytes8 kDeviceLabelAckTimer{
    0x01,                                // sub-start code
    0x1A,                                // message length 26
    0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78,  // destination: the controller
    0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // source: the fixture
    0x07,                                // transaction number
    0x01,                                // response type ACK_TIMER
    0x00,                                // message count
    0x00, 0x00,                          // sub-device: root
    0x21,                                // GET_COMMAND_RESPONSE
    0x00, 0x82,                          // DEVICE_LABEL
    0x02,                                // PDL 2
    0x00, 0x0F,                          //   estimated time 15 (1.5 s)
    0x05, 0x11,                          // checksum 1297
};

// SUPPORTED_PARAMETERS in two parts: ACK_OVERFLOW with three PIDs
// (transaction 8), then the final ACK with two more (transaction 9).
inline const Bytes8 kSupportedParametersPart1{
    0x01,                                // sub-start code
    0x1E,                                // message length 30
    0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78,  // destination: the controller
    0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // source: the fixture
    0x08,                                // transaction number
    0x03,                                // response type ACK_OVERFLOW
    0x00,                                // message count
    0x00, 0x00,                          // sub-device: root
    0x21,                                // GET_COMMAND_RESPONSE
    0x00, 0x50,                          // SUPPORTED_PARAMETERS
    0x06,                                // PDL 6
    0x00, 0x80,                          //   DEVICE_MODEL_DESCRIPTION
    0x00, 0x81,                          //   MANUFACTURER_LABEL
    0x00, 0x82,                          //   DEVICE_LABEL
    0x06, 0x5E,                          // checksum 1630
};
inline const Bytes8 kSupportedParametersPart2{
    0x01,                                // sub-start code
    0x1C,                                // message length 28
    0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78,  // destination: the controller
    0x7A, 0x70, 0x00, 0x00, 0x00, 0x01,  // source: the fixture
    0x09,                                // transaction number
    0x00,                                // response type ACK
    0x00,                                // message count
    0x00, 0x00,                          // sub-device: root
    0x21,                                // GET_COMMAND_RESPONSE
    0x00, 0x50,                          // SUPPORTED_PARAMETERS
    0x04,                                // PDL 4
    0x00, 0xE0,                          //   DMX_PERSONALITY
    0x00, 0xF0,                          //   DMX_START_ADDRESS
    0x06, 0xA5,                          // checksum 1701
};

// The 24-byte ArtRdm header to or from kRdmPortAddress.
inline const Bytes8 kArtRdmHeader{
    'A', 'r', 't', '-', 'N', 'e', 't', 0x00,  // packet ID
    0x00, 0x83,                               // OpCode 0x8300, low byte first
    0x00, 0x0E,                               // protocol version 14
    0x01,                                     // RdmVer: E1.20
    0x00,                                     // filler
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // spare
    0x01,                                     // Net
    0x00,                                     // ArProcess
    0x23,                                     // Address: sub-net 2, universe 3
};

inline Bytes8 joined(Bytes8 first, const Bytes8& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace zeph::protocol::test
