#include "panels/PortAddressDisplay.h"

namespace zeph::panels {

void PortAddressDisplay::show(discovery::Controls& controls, int portAddress) const {
    const auto value = static_cast<unsigned>(portAddress);
    controls.setText(net, QString::asprintf("%02X", value >> 8));
    controls.setText(subNet, QString::asprintf("%1X", (value >> 4) & 0xFu));
    controls.setText(uni, QString::asprintf("%1X", value & 0xFu));
}

}  // namespace zeph::panels
