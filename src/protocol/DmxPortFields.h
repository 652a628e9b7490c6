#pragma once
// One DMX port (1-4) of the legacy or the extended settings record: the
// per-port fields both generations share, located through the record's
// layout table, and the node-wide broadcast threshold. A view of a port
// outside 1-4, or of a record that was not received, reads 0 or false and
// writes nothing. A view holds no bytes of its own: it is valid while the
// node it came from lives. Standard library only.

#include <cstdint>
#include <span>

namespace zeph::protocol {

enum class DmxRecord { Legacy, SettingsNew };

struct DmxLayout;  // SettingsFields.h
struct Field;
template <class Byte>
class RecordFields;

// Read-only view, for a const node.
class ConstDmxPortFields {
public:
    // `record` holds the bytes of the received record of that generation;
    // `received` false makes the view neutral.
    ConstDmxPortFields(std::span<const std::uint8_t> record, bool received, DmxRecord generation,
                       int port);

    int updateRate() const;
    int broadcastThreshold() const;  // node-wide byte
    bool mergeHtp() const;
    bool mergeLtp() const;
    bool timeoutAll() const;
    bool recallSnapshot() const;
    bool portModeArtNetIn() const;
    bool portModeOut() const;
    bool portModeSACNIn() const;
    int rdmDiscoveryPeriod() const;
    int rdmPacketSpacing() const;
    int universe() const;

protected:
    // This port's element of one of the layout's per-port fields.
    Field portField(Field DmxLayout::*first) const;
    const DmxLayout& layout() const { return *m_layout; }

private:
    RecordFields<const std::uint8_t> fields() const;

    std::span<const std::uint8_t> m_bytes;  // empty: neutral
    const DmxLayout* m_layout;
    int m_port;
};

class DmxPortFields : public ConstDmxPortFields {
public:
    DmxPortFields(std::span<std::uint8_t> record, bool received, DmxRecord generation, int port);

    void setUpdateRate(int value);
    void setBroadcastThreshold(int value);  // node-wide byte
    void setMergeHtp();
    void setMergeLtp();
    void setTimeoutAll(bool on);
    void setRecallSnapshot(bool on);
    void setPortModeArtNetIn();
    void setPortModeOut();
    void setPortModeSACNIn();
    void setRdmDiscoveryPeriod(int value);
    void setRdmPacketSpacing(int value);
    void setUniverse(int value);

private:
    RecordFields<std::uint8_t> writable() const;

    std::span<std::uint8_t> m_bytes;  // the read-only view's bytes, writable
};

}  // namespace zeph::protocol
