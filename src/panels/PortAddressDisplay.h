#pragma once
// Three read-only fields that show a 15-bit Art-Net port address as Net
// ("%02X" of bits 14-8), Sub-Net ("%1X" of bits 7-4) and Universe ("%1X" of
// bits 3-0).

class QLineEdit;

namespace zeph::panels {

struct PortAddressDisplay {
    QLineEdit* net = nullptr;
    QLineEdit* subNet = nullptr;
    QLineEdit* uni = nullptr;

    void show(int portAddress) const;
};

}  // namespace zeph::panels
