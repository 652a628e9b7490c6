/*
 * Words the notice about tabs with unapplied changes; the longer text is built around the shorter
 * sentence.
 */
#include "commands/UnappliedChangesText.h"

namespace zeph::commands {

QString stillHoldChanges(const QStringList& tabs) {
    return (tabs.size() == 1 ? QStringLiteral("%1 still holds changes that are not applied")
                             : QStringLiteral("%1 still hold changes that are not applied"))
        .arg(tabs.join(QStringLiteral(", ")));
}

QString changesLostWithTheRow(const QStringList& tabs) {
    // Without this return, an empty list would give the plural sentence with no tab named.
    if (tabs.isEmpty()) return {};
    return QStringLiteral("\r\r%1: they are lost when the device leaves the list.")
        .arg(stillHoldChanges(tabs));
}

}  // namespace zeph::commands
