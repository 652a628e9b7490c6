/*
 * Holds the table of models and the rules that turn a model into a MAC address and back. The
 * fourth MAC byte selects the rule: 0x00 means the model is in the high nibble of the fifth byte,
 * and other values leave it to the OEM code. makeMac and identifyModel must keep to the same
 * layout, or a node would be taken for another model. The last two functions derive the records
 * and recorder level from the firmware version.
 */
#include "Models.h"

namespace zeph::nodesim {

// The table is built on first use and lives until the program ends, so the pointers findModel
// hands out stay valid.
const QList<Model>& models() {
    static const QList<Model> table = {
        {QStringLiteral("zEPH1"), 0x2, kLegacyOem, 1, false},
        {QStringLiteral("zEPH4"), 0x3, kLegacyOem, 4, false},
        {QStringLiteral("zEPH2 TX"), 0x4, kLegacyOem, 2, false},
        {QStringLiteral("zEPH2 RDM"), 0x5, kLegacyOem, 2, false},
        {QStringLiteral("zEPH4 TX"), 0x8, kLegacyOem, 4, false},
        {QStringLiteral("zEPH4 RDM"), 0x9, kLegacyOem, 4, false},
        {QStringLiteral("zEPH1 DIN"), 0xC, kLegacyOem, 1, false},
        {QStringLiteral("zEPH4 DIN"), 0xD, kLegacyOem, 4, false},
        {QStringLiteral("VoXIR"), -1, 0x2C67, 4, true},
        {QStringLiteral("zEPH4 PRO"), -1, 0x2C68, 4, false},
        {QStringLiteral("zEPH2 PRO"), -1, 0x2C69, 2, false},
        {QStringLiteral("zEPH1 PRO"), -1, 0x2C6A, 1, false},
        {QStringLiteral("zEPH4 PRO DIN"), -1, 0x2C6B, 4, false},
        {QStringLiteral("VoXIR4 PRO"), -1, 0x2C6C, 4, true},
        {QStringLiteral("kappaBUS2 PRO"), -1, 0x2C6D, 2, false},
        {QStringLiteral("zEPH4 PRO ISODIN"), -1, 0x2C6E, 4, false},
    };
    return table;
}

// Returns null for a name not in the table, such as the "Unknown" that identifyModel gives.
const Model* findModel(const QString& name) {
    for (const Model& m : models())
        if (m.name == name)
            return &m;
    return nullptr;
}

QByteArray makeMac(const Model& model, int serial) {
    QByteArray mac(6, '\0');
    for (int i = 0; i < 3; ++i)
        mac[i] = static_cast<char>(kMakerPrefix[i]);
    // For zEPH4, nibble 3, and serial 291 (0x123), the last three bytes are 00 31 23. The serial
    // has only 12 bits here, so 4096 would wrap to 0.
    if (model.macNibble >= 0) {
        mac[3] = 0x00;
        mac[4] = static_cast<char>((model.macNibble << 4) | ((serial >> 8) & 0x0F));
    } else {
        // A non-zero fourth byte makes identifyModel use the OEM code, which leaves 16 bits for
        // the serial.
        mac[3] = 0x01;
        mac[4] = static_cast<char>((serial >> 8) & 0xFF);
    }
    mac[5] = static_cast<char>(serial & 0xFF);
    return mac;
}

QString identifyModel(const QByteArray& mac, quint16 oem) {
    const QString unknown = QStringLiteral("Unknown");
    if (mac.size() != 6)
        return unknown;
    for (int i = 0; i < 3; ++i)
        if (static_cast<quint8>(mac[i]) != kMakerPrefix[i])
            return unknown;
    const bool byMac = static_cast<quint8>(mac[3]) == 0x00;
    const int nibble = static_cast<quint8>(mac[4]) >> 4;
    for (const Model& m : models()) {
        // The OEM branch also demands a negative nibble. Without that, a MAC with a non-zero
        // fourth byte and the legacy OEM code would match the first older model instead of being
        // unknown.
        if (byMac ? m.macNibble == nibble : (m.macNibble < 0 && m.oem == oem))
            return m.name;
    }
    return unknown;
}

// A pixel model gets the Pixel record in addition to the one its firmware selects, so it answers
// for two.
QList<Generation> generationsFor(bool pixel, int firmwareMajor) {
    QList<Generation> g{firmwareMajor < 3 ? Generation::Legacy : Generation::Extended};
    if (pixel)
        g << Generation::Pixel;
    return g;
}

RecorderLevel recorderLevelFor(int major, int minor) {
    if (major < 3)
        return RecorderLevel::None;
    // Version 2.9 gives None, 3.6 gives Basic, and both 3.7 and 4.0 give Full.
    if (major == 3 && minor <= 6)
        return RecorderLevel::Basic;
    return RecorderLevel::Full;
}

}  // namespace zeph::nodesim
