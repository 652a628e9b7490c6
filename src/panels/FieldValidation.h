#pragma once
// Live validation of the window's text fields while the user types: cuts a
// field to its maximum length, paints numeric fields green (valid) or red,
// shows the port address of a universe field, and keeps the model-linked
// fields of outputs 1 and 2 in step. Driven by QLineEdit::textEdited only, so
// text set from code is never checked.

#include <QColor>
#include <QHash>
#include <QObject>
#include <array>
#include <functional>
#include <string>

#include "panels/PortAddressDisplay.h"
#include "panels/WindowPanels.h"

class QLineEdit;

namespace zeph::panels {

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

    static QColor validColour() { return QColor(0, 255, 0); }
    static QColor invalidColour() { return QColor(255, 0, 0); }

private:
    enum class Display { None, Port, VoxirPort, Filter };
    struct Rule {
        int maxLength;
        bool numeric;  // false: name field, cut only
        int min, max;
    };
    struct Field {
        Rule rule;
        Display display = Display::None;
        int index = 0;                 // port or filter number
        QLineEdit* partner = nullptr;  // model-linked field of the other output
    };

    QHash<QLineEdit*, Field> m_fields;
    std::array<PortAddressDisplay, 4> m_ports;
    PortAddressDisplay m_voxirPort;
    std::array<PortAddressDisplay, 16> m_filters;
    SelectedModel m_selectedModel;
};

}  // namespace zeph::panels
