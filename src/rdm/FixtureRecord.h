#pragma once
// One RDM responder behind a node's DMX port, as far as it is known: its UID
// from the node's table of devices, then what its answers told (DEVICE_INFO,
// the labels, the current personality's description).

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "protocol/RdmParameters.h"
#include "protocol/RdmUid.h"

namespace zeph::rdm {

// Where a fixture sits: the node by its address, the node's port (1 to 4).
struct FixturePlace {
    QString nodeIp;
    int port = 0;
    bool operator==(const FixturePlace&) const = default;
};

struct FixtureRecord {
    FixturePlace place;
    QString nodeName;          // the node's short name when the table arrived
    int portAddress = 0;       // 15-bit Art-Net port-address of the port
    protocol::RdmUid uid;

    // Empty until the fixture answered for them.
    std::optional<protocol::RdmDeviceInfo> info;
    QString manufacturer;      // MANUFACTURER_LABEL
    QString model;             // DEVICE_MODEL_DESCRIPTION
    QString label;             // DEVICE_LABEL
    QString softwareVersion;   // SOFTWARE_VERSION_LABEL
    QString personality;       // description of the current personality
    std::optional<bool> identifying;
    // SUPPORTED_PARAMETERS: the optional parameters it has (nothing when it
    // did not say); the descriptions of its personalities read so far, by number.
    std::optional<std::vector<protocol::RdmPid>> supportedParameters;
    std::map<int, protocol::RdmPersonalityDescription> personalities;
    // What it did not answer when it was read ("DEVICE_INFO: no answer"); empty when all.
    QString problem;

    // Whether it has the parameter: the ones E1.20 requires always, the
    // others as SUPPORTED_PARAMETERS says (all while it did not say).
    bool supports(protocol::RdmPid pid) const;

    // The DMX slots it reads (1-512): start, footprint and end; nothing
    // before DEVICE_INFO or for a device without a footprint.
    std::optional<int> startAddress() const;
    std::optional<int> footprint() const;
    std::optional<int> endAddress() const;
};

}  // namespace zeph::rdm
