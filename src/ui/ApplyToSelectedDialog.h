#pragma once
// The dialogue of Special | Apply To Selected…: the settings the selected
// nodes' family has in common, each behind a check box; only ticked settings
// change. A ticked number outside its range is shown red and keeps the
// dialogue open with the reason, as a red panel field refuses a write.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

#include "commands/ManyNodeChange.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zeph::ui {

class ApplyToSelectedDialog : public QDialog {
    Q_OBJECT
public:
    ApplyToSelectedDialog(const commands::ChangeOffer& offer, const QStringList& nodes,
                          QWidget* parent = nullptr);

    // One setting of the dialogue: its check box, and a field (a number in
    // [min, max]; 0 also, when zeroAllowed) or a pop-up (the item's tag).
    struct Setting {
        QCheckBox* tick = nullptr;
        QLineEdit* field = nullptr;
        QComboBox* popUp = nullptr;
        int min = 0, max = 0;
        bool zeroAllowed = false;
        void (*store)(commands::ManyNodeChange&, int value) = nullptr;
    };
    const QList<Setting>& settings() const { return m_settings; }
    QPushButton* applyButton() const { return m_apply; }
    QLabel* refusal() const { return m_refusal; }

    // The ticked settings as a change; nothing while a ticked field is red
    // or nothing is ticked (refusal() then says why).
    std::optional<commands::ManyNodeChange> change();

private:
    void addField(const QString& name, const QString& caption, int min, int max,
                  const QString& unit, void (*store)(commands::ManyNodeChange&, int));
    void addPopUp(const QString& name, const QString& caption, QComboBox* popUp,
                  void (*store)(commands::ManyNodeChange&, int));
    Setting& addRow(const QString& name, const QString& caption, QWidget* value,
                    const QString& unit);
    static bool accepts(const Setting& setting);
    void markField(const Setting& setting);

    QList<Setting> m_settings;
    QGridLayout* m_grid = nullptr;
    QLabel* m_refusal = nullptr;
    QPushButton* m_apply = nullptr;
};

}  // namespace zeph::ui
