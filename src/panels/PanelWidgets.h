#pragma once
// Small builders for the panels' controls. Every control gets its outlet name
// as objectName (tests, screenshots, accessibility); the panels hand the
// controls to the behaviour as typed members.

#include <QList>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace zeph::panels {

// The two copies of a repeated panel: the DMX-node panel set and the
// pixel-controller panel set, whose outlets carry "Voxir".
enum class PanelCopy { Dmx, Voxir };

// `base` with "Voxir" appended for the pixel-controller copy.
QString twinName(const QString& base, PanelCopy copy);

// Editable text field, about `chars` characters wide (0: as wide as the layout gives).
QLineEdit* makeField(QWidget* parent, const QString& name, int chars = 0);
// Read-only value field, drawn on the window colour so it reads as a display.
QLineEdit* makeDisplay(QWidget* parent, const QString& name, int chars = 0);
// Read-only, frameless text field that looks like a label (its text is set by code).
QLineEdit* makeLabelField(QWidget* parent, const QString& name, const QString& text);

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text);
QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text);
QButtonGroup* makeGroup(QWidget* parent, const QString& name);
QRadioButton* makeRadio(QWidget* parent, const QString& name, const QString& text,
                        QButtonGroup* group);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text);
QComboBox* makeCombo(QWidget* parent, const QString& name);
QSlider* makeSlider(QWidget* parent, const QString& name, int minimum, int maximum);
QGroupBox* makeBox(QWidget* parent, const QString& name, const QString& title);

// Width of a line edit for `chars` digits of its font, frame included.
void setCharWidth(QLineEdit* field, int chars);
// Width of a line edit that holds a dotted IPv4 address.
void setAddressWidth(QLineEdit* field);

// Editable text field for a dotted IPv4 address.
QLineEdit* makeAddressField(QWidget* parent, const QString& name);

struct PortAddressDisplay;
// A row "Net [..] Sub-Net [.] Uni [.]" of three read-only fields showing
// an Art-Net port address; the fields are stored in `display`.
QHBoxLayout* portAddressRow(QWidget* parent, PortAddressDisplay& display, const QString& netName,
                            const QString& subNetName, const QString& uniName);

// A slider with its read-only (or editable) value field to the right.
QHBoxLayout* sliderRow(QSlider* slider, QLineEdit* value);

// A control to build: its outlet name and its text.
struct NamedItem {
    QString name;
    QString text;
};
// The buttons of an exclusive group, row by row in a grid of `columns` columns.
QGridLayout* radioGrid(const QList<QRadioButton*>& radios, int columns);

// A form layout with the panels' spacing and right-aligned labels.
QFormLayout* makeForm();

// Finishes the panels under `root`: tightens the margins and spacing of every
// group box, so that the panels fit a 1366x768 screen, and makes each form
// label whose field is a row of widgets the buddy of the row's first widget.
void finishPanels(QWidget* root);

}  // namespace zeph::panels
