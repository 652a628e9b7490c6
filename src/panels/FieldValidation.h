#pragma once
// Live validation of the window's text fields while the user types: cuts a
// field to its maximum length, paints numeric fields and the network panels'
// address, mask and gateway green (valid) or red, gives a red field a tooltip
// that states its rule ("Port 1 universe: 1 to 63999"), shows the port
// address of a universe field, and keeps the model-linked fields of outputs 1
// and 2 in step (the partner coloured as if typed). Driven by
// QLineEdit::textEdited only, so text set from code is never checked.

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "panels/PortAddressDisplay.h"
#include "panels/WindowPanels.h"

class QLineEdit;
class QWidget;

namespace zeph::panels {

class NetworkPanel;

class FieldValidation : public QObject {
    Q_OBJECT
public:
    // Model name of the selected node; empty text when none is selected.
    using SelectedModel = std::function<std::string()>;

    FieldValidation(const WindowPanels& panels, SelectedModel selectedModel,
                    QObject* parent = nullptr);

    void controlTextDidChange(QLineEdit* field);

    // Port-address displays; an index outside the accepted range does nothing.
    void updateArtNetPortAddress(qint64 port, qint64 portAddress);       // port 1-4
    void updateVoxirArtNetPortAddress(qint64 port, qint64 portAddress);  // port 1
    void updateFilterArtNetPortAddress(qint64 filter, qint64 portAddress);  // 1-16, masked

    // A field shown red: its caption, its text and what it accepts ("1 to
    // 63999", or the words of an address rule).
    struct InvalidEntry {
        QString caption;
        QString text;
        QString allowed;
        bool operator==(const InvalidEntry&) const = default;
    };
    // The fields inside these panels (or given themselves) that are shown
    // red, in reading order:
    // panel by panel in the order given, within a panel in its Tab order.
    QList<InvalidEntry> invalidEntries(const QList<const QWidget*>& panels) const;
    // Every checked field that is `panel` or lies inside it back on the
    // neutral background and its own tooltip: a filled value is never shown red.
    void neutralise(const QWidget* panel);

    // The range rule: digits only, from min to max.
    static bool acceptsRange(const QString& text, int min, int max);
    // A field green or red; a red one's tooltip states its rule ("caption:
    // allowed"), a green one's is its own toolTip.
    static void mark(QLineEdit* field, bool valid, const QString& toolTip, const QString& caption,
                     const QString& allowed);

    static QColor validColour() { return QColor(0, 255, 0); }
    static QColor invalidColour() { return QColor(255, 0, 0); }

private:
    enum class Display { None, Port, VoxirPort, Filter };
    // Length: a name field, cut only. The address checks are the address
    // change's own (protocol::isSettable…).
    enum class Check { Length, Range, Address, Mask, Gateway };
    struct Rule {
        int maxLength;  // 0: not cut
        Check check;
        int min = 0, max = 0;           // Range
        const char* allowed = nullptr;  // an address check's words; Range: "min to max"
    };
    struct Field {
        Rule rule;
        Display display = Display::None;
        int index = 0;                 // port or filter number
        QLineEdit* partner = nullptr;  // model-linked field of the other output
        QString caption;
        QString allowed;  // what the rule accepts, as a red field's tooltip and the alert say it
        QString toolTip;  // the field's own, shown while it is not red
        const NetworkPanel* network = nullptr;  // an address field's panel, for its mask
    };
    // Whether text passes the field's rule; an address is judged under the
    // mask its panel shows.
    static bool accepts(const Field& rule, const QString& text);
    // Red or green by the rule, with the tooltip that goes with it.
    void markValid(QLineEdit* field, const Field& rule, bool valid);

    QHash<QLineEdit*, Field> m_fields;
    std::array<PortAddressDisplay, 4> m_ports;
    PortAddressDisplay m_voxirPort;
    std::array<PortAddressDisplay, 16> m_filters;
    SelectedModel m_selectedModel;
    QColor m_neutral;  // an unedited field's background
};

}  // namespace zeph::panels
