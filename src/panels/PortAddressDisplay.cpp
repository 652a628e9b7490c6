#include "panels/PortAddressDisplay.h"

#include "panels/Controls.h"

namespace zeph::panels {

PortAddressDisplay::PortAddressDisplay(OutletFinder& outlets, const QString& netName,
                                       const QString& subNetName, const QString& uniName)
    : m_net(outlets.get<QObject>(netName)),
      m_subNet(outlets.get<QObject>(subNetName)),
      m_uni(outlets.get<QObject>(uniName)) {}

void PortAddressDisplay::show(int portAddress) const {
    const auto value = static_cast<unsigned>(portAddress);
    setControlText(m_net, QString::asprintf("%02X", value >> 8));
    setControlText(m_subNet, QString::asprintf("%1X", (value >> 4) & 0xFu));
    setControlText(m_uni, QString::asprintf("%1X", value & 0xFu));
}

}  // namespace zeph::panels
