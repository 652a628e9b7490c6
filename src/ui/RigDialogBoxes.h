#pragma once
// The two small dialogues of the rig commands: Restore From… (the file node
// a new or replaced node takes its settings from, the identity box ticked
// to start with) and Apply To Selected's results (each node's outcome).

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

#include "commands/RigDialogs.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zeph::ui {

class RestoreFromDialog : public QDialog {
    Q_OBJECT
public:
    RestoreFromDialog(const QString& into, const QStringList& choices, int preselected,
                      QWidget* parent = nullptr);

    QListWidget* sources() const { return m_sources; }
    QCheckBox* takeIdentity() const { return m_identity; }
    QPushButton* loadButton() const { return m_load; }
    // The choice made so far; nothing while no file node is chosen.
    std::optional<commands::RestoreChoice> choice() const;

private:
    QListWidget* m_sources = nullptr;
    QCheckBox* m_identity = nullptr;
    QPushButton* m_load = nullptr;
};

class ApplyResultsDialog : public QDialog {
    Q_OBJECT
public:
    ApplyResultsDialog(const QString& summary, const QList<commands::NodeOutcome>& outcomes,
                       QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }

private:
    QTableWidget* m_table = nullptr;
};

}  // namespace zeph::ui
