#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_datagram: one real datagram of each kind the
application receives, as the maker's nodes send them.

    tests/fuzz/make_corpus.py [DIR]   (default: tests/fuzz/corpus)
"""

import pathlib
import struct
import sys

PACKET_ID = b"Art-Net\x00"


def header(opcode, size, version=True):
    """Zeroed datagram with the packet ID, the OpCode (low byte first) and,
    unless it is a poll reply, protocol version 0/14."""
    d = bytearray(size)
    d[0:8] = PACKET_ID
    struct.pack_into("<H", d, 8, opcode)
    if version:
        d[10:12] = bytes([0, 14])
    return d


def text(d, at, width, s):
    raw = s.encode("utf-8")[: width - 1]
    d[at : at + len(raw)] = raw


def poll_reply():
    d = header(0x2100, 239, version=False)
    d[10:14] = bytes([10, 77, 0, 10])              # ipAddress 10.77.0.10
    struct.pack_into("<H", d, 14, 6454)            # port
    d[16], d[17] = 3, 12                           # firmware v3.12
    d[20], d[21] = 0x00, 0x00                      # OEM code
    text(d, 26, 18, "Stage L")                     # shortName
    text(d, 44, 64, "zEPH4 stage left truss")      # longName
    text(d, 108, 64, "#0001 [0042] Power On Tests successful")  # nodeReport
    d[173] = 4                                     # numPortsLo
    d[174:178] = bytes([0x80] * 4)                 # portTypes: DMX output
    d[190:194] = bytes([0, 1, 2, 3])               # swOut
    d[200] = 0                                     # style: node
    d[201:207] = bytes([0x02, 0x7C, 0x4D, 0x00, 0x35, 0x10])  # mac: zEPH4
    d[207:211] = bytes([10, 77, 0, 10])            # bindIP
    d[211] = 1                                     # bindIndex
    return d


MAC = bytes([0x02, 0x7C, 0x4D, 0x00, 0x35, 0x10])


def settings_header(opcode, size):
    d = header(opcode, size)
    d[30:36] = MAC                                 # mac
    d[36:40] = bytes([10, 77, 0, 10])              # ipAddress
    d[40:44] = bytes([255, 0, 0, 0])               # subnetMask
    d[44:48] = bytes([10, 77, 0, 1])               # gateway
    return d


def legacy_reply(ports):
    d = settings_header(0xF9F0, 50 + 10 * ports)
    d[48] = 0                                      # networkMode static
    d[49] = 10                                     # artNetBroadcastThreshold
    for p in range(ports):
        b = 50 + 10 * p
        d[b] = 1                                   # operationMode: DMX output
        d[b + 1] = 0x00                            # mergeMode HTP
        struct.pack_into(">HHHH", d, b + 2,
                         1,                        # rdmPacketSpacing
                         0,                        # discoveryPeriod
                         40,                       # updateRate
                         p)                        # dmxUniverse
    return d


def extended_reply():
    d = settings_header(0xF9F1, 176)
    d[48:50] = bytes([0x02, 0x51])                 # version
    d[50] = 0                                      # networkMode
    d[51] = 10                                     # artNetBroadcastThreshold
    d[52:56] = bytes([1, 1, 0, 2])                 # operationMode per port
    d[56:60] = bytes([0x00, 0x09, 0x12, 0x34])     # mergeMode per port
    for p in range(4):
        struct.pack_into(">H", d, 60 + 2 * p, 1)   # rdmPacketSpacing
        struct.pack_into(">H", d, 68 + 2 * p, 0)   # discoveryPeriod
        struct.pack_into(">H", d, 76 + 2 * p, 40)  # updateRate
        struct.pack_into(">H", d, 84 + 2 * p, p)   # dmxUniverse
    d[92:96] = bytes([10, 77, 0, 200])             # singleIP port 1
    struct.pack_into(">H", d, 108, 0x1083)         # rpOptions
    d[110:114] = bytes([10, 77, 0, 2])             # tftpClientIP
    struct.pack_into(">HHH", d, 114, 0, 1, 0)      # trigger universe/channel, playback universe
    d[120] = 60                                    # igmpReportPeriod
    struct.pack_into(">H", d, 121, 1)              # masterLevelChannel (odd offset)
    d[123] = 0                                     # playbackGroup
    struct.pack_into(">H", d, 124, 0x0011)         # rpOptions2
    d[134:138] = bytes([10, 77, 0, 1])             # ntpServerIPaddr
    d[138] = 6                                     # ntpPollInterval
    d[139] = 12                                    # timeZoneOffset
    d[140:150] = bytes([3, 1, 0, 5, 2, 10, 1, 0, 5, 3])  # daylight saving begin, end
    return d


def pixel_reply():
    d = settings_header(0xFBF0, 286)
    d[30:36] = bytes([0x02, 0x7C, 0x4D, 0x01, 0x00, 0x07])  # mac of a pixel controller
    d[48] = 0                                      # syncMode
    d[49] = 40                                     # outputRate
    d[50] = 2                                      # mappingMode
    d[51] = 255                                    # masterLevel
    for e in range(16):
        struct.pack_into(">H", d, 62 + 2 * e, e)   # universe filter
        d[94 + e] = 0x43                           # outputType
        struct.pack_into(">H", d, 110 + 2 * e, 170)  # lengthPixels
        d[142 + e] = 1                             # groupSize
        d[158 + e] = 2                             # colorOrder
        struct.pack_into(">H", d, 174 + 2 * e, e)  # startUniverse
        struct.pack_into(">H", d, 206 + 2 * e, 1)  # startAddress
    return d


def trigger_reply():
    d = header(0x9900, 530)
    d[14], d[15] = 0x7A, 0x71                      # OEM code
    d[16] = 5                                      # key: recording size
    d[17] = 5                                      # sub-key: show 5
    text(d, 18, 512, "SIZE2048")                   # data
    return d


CORPUS = {
    "poll_reply_239": poll_reply(),
    "poll_reply_207": poll_reply()[:207],              # Art-Net's shortest: through the MAC
    "poll_reply_300": poll_reply() + bytes(300 - 239),  # a later revision's longer one
    "legacy_reply_90": legacy_reply(4),
    "legacy_reply_60": legacy_reply(1),
    "extended_reply_176": extended_reply(),
    "pixel_reply_286": pixel_reply(),
    "trigger_reply_530": trigger_reply(),
}


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "corpus")
    out.mkdir(parents=True, exist_ok=True)
    for name, data in CORPUS.items():
        (out / name).write_bytes(bytes(data))


if __name__ == "__main__":
    main()
