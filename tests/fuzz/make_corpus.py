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


def tod_request(net, addresses):
    d = header(0x8000, 56)                         # Address[32] always sent whole
    d[21] = net                                    # net
    d[22] = 0x00                                   # command: TodFull
    d[23] = len(addresses)                         # adCount
    d[24 : 24 + len(addresses)] = bytes(addresses)
    return d


def tod_data(port_address, total, block, uids, response=0x00):
    d = header(0x8100, 28 + 6 * len(uids))
    d[12] = 0x01                                   # rdmVer
    d[13] = 1                                      # port
    d[20] = 1                                      # bindIndex
    d[21] = port_address >> 8                      # net
    d[22] = response                               # commandResponse: TodFull / TodNak
    d[23] = port_address & 0xFF                    # address
    struct.pack_into(">HBB", d, 24, total, block, len(uids))  # uidTotal, blockCount, uidCount
    for i, (man, dev) in enumerate(uids):
        struct.pack_into(">HI", d, 28 + 6 * i, man, dev)
    return d


def tod_control(port_address, command):
    d = header(0x8200, 24)
    d[21] = port_address >> 8                      # net
    d[22] = command                                # AtcNone, AtcFlush, ...
    d[23] = port_address & 0xFF                    # address
    return d


CONTROLLER = (0x7FF0, 0x2B3C4D5E)
FIXTURE = (0x7A70, 0x00000001)


def rdm(cc, pid, pd=b"", tn=1, port_or_type=1, src=CONTROLLER, dst=FIXTURE):
    """An E1.20 message without its start code, checksum over 0xCC and all."""
    m = bytearray([0x01, 24 + len(pd)])            # sub-start code, message length
    m += struct.pack(">HI", *dst) + struct.pack(">HI", *src)
    m += bytes([tn, port_or_type, 0])              # transaction, port / response type, count
    m += struct.pack(">HBHB", 0, cc, pid, len(pd)) + pd  # sub-device, class, PID, PDL
    return m + struct.pack(">H", (0xCC + sum(m)) & 0xFFFF)


def response(cc, pid, response_type, pd=b"", tn=1):
    return rdm(cc, pid, pd, tn, response_type, src=FIXTURE, dst=CONTROLLER)


def art_rdm(port_address, packet):
    d = header(0x8300, 24)
    d[12] = 0x01                                   # rdmVer
    d[21] = port_address >> 8                      # net
    d[22] = 0x00                                   # ArProcess
    d[23] = port_address & 0xFF                    # address
    return d + packet


GET, GET_RESPONSE, SET, SET_RESPONSE = 0x20, 0x21, 0x30, 0x31
ACK, ACK_TIMER, NACK_REASON, ACK_OVERFLOW = 0, 1, 2, 3
DEVICE_INFO = struct.pack(">HHHIHBBHHB", 0x0100, 42, 0x0101, 0x00010203, 16, 2, 3, 100, 0, 1)
STATUS = struct.pack(">HBHhh", 0, 0x03, 0x0001, -10, 42) * 2


def fixtures(count):
    return [(0x7A70, 0x01000000 + i) for i in range(count)]


CORPUS = {
    "poll_reply_239": poll_reply(),
    "poll_reply_207": poll_reply()[:207],              # Art-Net's shortest: through the MAC
    "poll_reply_300": poll_reply() + bytes(300 - 239),  # a later revision's longer one
    "legacy_reply_90": legacy_reply(4),
    "legacy_reply_60": legacy_reply(1),
    "extended_reply_176": extended_reply(),
    "pixel_reply_286": pixel_reply(),
    "trigger_reply_530": trigger_reply(),
    "tod_request_4": tod_request(0x01, [0x20, 0x21, 0x22, 0x23]),
    "tod_data_block0_200": tod_data(0x0123, 250, 0, fixtures(200)),
    "tod_data_block1_50": tod_data(0x0123, 250, 1, fixtures(250)[200:]),
    "tod_data_nak": tod_data(0x0123, 0, 0, [], response=0xFF),
    "tod_control_flush": tod_control(0x0123, 0x01),
    "rdm_get_device_info": art_rdm(0x0123, rdm(GET, 0x0060)),
    "rdm_device_info_ack": art_rdm(0x0123, response(GET_RESPONSE, 0x0060, ACK, DEVICE_INFO)),
    "rdm_label_ack": art_rdm(0x0123, response(GET_RESPONSE, 0x0082, ACK, b"Truss 2 spot")),
    "rdm_label_ack_timer": art_rdm(0x0123, response(GET_RESPONSE, 0x0082, ACK_TIMER, b"\x00\x0f")),
    "rdm_start_address_nack": art_rdm(
        0x0123, response(SET_RESPONSE, 0x00F0, NACK_REASON, b"\x00\x06")),
    "rdm_parameters_overflow": art_rdm(
        0x0123, response(GET_RESPONSE, 0x0050, ACK_OVERFLOW, struct.pack(">3H", 0x80, 0x81, 0x82))),
    "rdm_personality_description": art_rdm(
        0x0123, response(GET_RESPONSE, 0x00E1, ACK, b"\x02\x00\x10Extended 16ch")),
    "rdm_status_messages": art_rdm(0x0123, response(GET_RESPONSE, 0x0030, ACK, STATUS)),
}


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "corpus")
    out.mkdir(parents=True, exist_ok=True)
    for name, data in CORPUS.items():
        (out / name).write_bytes(bytes(data))


if __name__ == "__main__":
    main()
