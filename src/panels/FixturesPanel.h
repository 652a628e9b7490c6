#pragma once
// The Fixtures tab of a DMX node (fixturesView): the Discover button with its
// progress and the node's RDM state; a section per DMX port (fixturePortNBox)
// with its table of devices (fixtureTableN); and the editor of the fixture
// selected in any of them (fixtureEditBox): DMX start address, device label,
// personality, Identify and the button that sends the changes.

#include <QColor>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace zeph::panels {

class FixturesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPorts = 4;

    explicit FixturesPanel(QWidget* parent = nullptr);

    // The background of an unedited text field, as laid out.
    QColor neutralBackground() const { return m_neutralBackground; }

    QPushButton* discover;
    QProgressBar* progress;
    QLabel* nodeStatus;  // "No RDM answer from this node", the node's count of fixtures

    struct PortSection {
        QGroupBox* box;  // titled with the port, its universe and its outcome
        QTableView* table;
    };
    std::array<PortSection, kPorts> ports;  // ports 1 to 4

    QGroupBox* editBox;  // titled with the fixture selected
    QLineEdit* startAddress;
    QLabel* footprint;  // "8 slots: 1 to 8"
    QLineEdit* label;
    QComboBox* personality;  // tag: the personality's number
    QCheckBox* identify;
    QPushButton* apply;

    // How much of the page's height a port's section takes, against the
    // others' (each keeps room for two rows at least).
    void setSectionWeight(int port, int weight);

private:
    QColor m_neutralBackground;
};

}  // namespace zeph::panels
