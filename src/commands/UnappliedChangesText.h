#pragma once
// How outcomes and confirmations name the tabs that still hold unapplied
// changes.

#include <QString>
#include <QStringList>

namespace zeph::commands {

// "Pixel Outputs still holds changes that are not applied" ("… hold …" for
// several tabs).
QString stillHoldChanges(const QStringList& tabs);

// The sentence that tells what a command that drops the node's row from the
// list leaves of `tabs`; empty for no tabs.
QString changesLostWithTheRow(const QStringList& tabs);

}  // namespace zeph::commands
