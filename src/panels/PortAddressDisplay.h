#pragma once
// Three read-only fields that show a 15-bit Art-Net port address as Net
// ("%02X" of bits 14-8), Sub-Net ("%1X" of bits 7-4) and Universe ("%1X" of
// bits 3-0).

#include <QString>

#include "panels/OutletFinder.h"

namespace zeph::panels {

class PortAddressDisplay {
public:
    PortAddressDisplay() = default;
    PortAddressDisplay(OutletFinder& outlets, const QString& netName,
                       const QString& subNetName, const QString& uniName);

    void show(int portAddress) const;

private:
    QObject* m_net = nullptr;
    QObject* m_subNet = nullptr;
    QObject* m_uni = nullptr;
};

}  // namespace zeph::panels
