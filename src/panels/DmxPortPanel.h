#pragma once
// One DMX port's controls: ports 1 to 4 of a DMX node (port1View … port4View)
// and port A of a pixel controller (voxirPort1View, outlets with "voxir" in front).

#include <QWidget>

namespace zeph::panels {

class DmxPortPanel : public QWidget {
    Q_OBJECT
public:
    // Port 1 to 4 of a DMX node.
    explicit DmxPortPanel(int port, QWidget* parent = nullptr);
    // Port A of a pixel controller: its outlets carry "voxir" in front and
    // the digit 1; its groups are laid out in `columns` columns.
    static DmxPortPanel* portA(int columns, QWidget* parent = nullptr);

    // The outlet name of a port's control from its pattern, "%1" standing for
    // the digit: ("universe%1Text", 3) is universe3Text; for port A
    // ("universe%1Text") is voxirUniverse1Text.
    static QString outletName(const char* pattern, int port, bool portA);

private:
    DmxPortPanel(int port, bool portA, int columns, QWidget* parent);
    QString name(const char* pattern) const { return outletName(pattern, m_port, m_portA); }

    int m_port;
    bool m_portA;
};

}  // namespace zeph::panels
