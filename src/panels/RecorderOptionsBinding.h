#pragma once
// Recorder and clock options panel: one instance for the DMX-node copy
// (suffix "") and one for the pixel-controller copy (suffix "Voxir"). Both
// fill from and collect into the extended settings record.

#include <QObject>
#include <QString>
#include <vector>

#include "discovery/Outlets.h"
#include "protocol/ArtNetNode.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace zeph::panels {

class RecorderOptionsBinding : public QObject {
    Q_OBJECT
public:
    enum class Copy { Dmx, Voxir };

    // Fills the clock pop-ups with their item lists and connects the actions.
    RecorderOptionsBinding(const discovery::Outlets& outlets, Copy copy,
                           QObject* parent = nullptr);

    void fill(protocol::ArtNetNode& node);
    void collect(protocol::ArtNetNode& node);

    // Actions.
    void zEPHTriggerAction();
    void zEPHControlAction();
    void playbackTriggerUniverseAction();
    void dstSpecifiedRecurring();

    const QStringList& missingOutlets() const { return m_missing; }

private:
    using Node = protocol::ArtNetNode;
    struct CheckBox {
        const char* outlet;
        bool (Node::*get)() const;
        void (Node::*set)(bool);
    };
    struct NumberField {
        const char* outlet;
        int (Node::*get)() const;
        void (Node::*set)(int);
        int shownOffset;  // shown = stored + offset
        bool ranged;      // false: written unchecked
        int min, max, fallback;
    };
    struct AddressField {
        const char* outlet;
        std::string (Node::*get)() const;
        void (Node::*set)(std::string_view);
    };
    struct PopUp {
        const char* outlet;
        int (Node::*get)() const;
        void (Node::*set)(int);
    };
    static const std::vector<CheckBox> kCheckBoxes;
    static const std::vector<NumberField> kNumberFields;
    static const std::vector<AddressField> kAddressFields;
    static const std::vector<PopUp> kPopUps;

    QString name(const char* base) const;
    // Ticking one trigger source clears the other two.
    void exclusiveTrigger(QAbstractButton* clicked);

    Copy m_copy;
    QStringList m_missing;
    // Parallel to the tables above.
    std::vector<QAbstractButton*> m_checkBoxes;
    std::vector<QLineEdit*> m_numberFields;
    std::vector<QLineEdit*> m_addressFields;
    std::vector<QComboBox*> m_popUps;
    QAbstractButton* m_zEPHTrigger;
    QAbstractButton* m_zEPHControl;
    QAbstractButton* m_playbackTriggerUniverse;
    QAbstractButton* m_dstSpecifiedDate;
    QAbstractButton* m_dstRecurringWeek;
    std::vector<QWidget*> m_weekControls;      // shown for the week rule
    std::vector<QWidget*> m_monthDayControls;  // shown for the month-day rule
};

}  // namespace zeph::panels
