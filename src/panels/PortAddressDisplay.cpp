/*
 * Splits a port address into hexadecimal digits by bit position, so 0x1234 shows as "12", "3" and
 * "4".
 */
#include "panels/PortAddressDisplay.h"

#include <QLineEdit>

#include "panels/ControlValues.h"

namespace zeph::panels {

void PortAddressDisplay::show(int portAddress) const {
    const auto value = static_cast<unsigned>(portAddress);
    // Net is not masked, so higher bits would show too.
    setText(net, QString::asprintf("%02X", value >> 8));
    setText(subNet, QString::asprintf("%1X", (value >> 4) & 0xFu));
    setText(uni, QString::asprintf("%1X", value & 0xFu));
}

}  // namespace zeph::panels
