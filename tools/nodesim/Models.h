#pragma once
// The maker's models: how each one's MAC address and OEM code are formed,
// how many ports it has and which records and recorder its firmware carries.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "Records.h"

namespace zeph::nodesim {

inline constexpr quint8 kMakerPrefix[3] = {0x02, 0x7C, 0x4D};
// OEM code the older models (fourth MAC byte 0x00) report; their model is
// read from the MAC address alone.
inline constexpr quint16 kLegacyOem = 0x2C60;
// OEM code of the maker's nodes in ArtTrigger packets.
inline constexpr quint8 kTriggerOemHi = 0x7A;
inline constexpr quint8 kTriggerOemLo = 0x71;

struct Model {
    QString name;
    int macNibble;  // high nibble of the fifth MAC byte; -1 when the OEM code decides
    quint16 oem;
    int ports;
    bool pixel;
};

const QList<Model>& models();
const Model* findModel(const QString& name);

// A MAC address that the maker's rules read as `model`, unique per serial
// (1 to 4095 for the older models, 1 to 65535 for the others).
QByteArray makeMac(const Model& model, int serial);

// The model name the MAC address and OEM code stand for.
QString identifyModel(const QByteArray& mac, quint16 oem);

enum class RecorderLevel { None, Basic, Full };

// Which settings records a node of this model and firmware answers for.
QList<Generation> generationsFor(bool pixel, int firmwareMajor);
RecorderLevel recorderLevelFor(int firmwareMajor, int firmwareMinor);

}  // namespace zeph::nodesim
