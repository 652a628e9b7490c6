/*
 * Decides whether the program may move on from a node with unwritten changes. leave() gathers two
 * kinds, record changes by tab and typed entries, and asks the user only if there are some. Its
 * answer either drops everything, writes the records through apply(), or keeps the node open.
 */
#include "commands/LeaveNode.h"

#include "discovery/QtText.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using protocol::ArtNetNode;

namespace {

// "IP address, subnet mask and gateway": field names inside a sentence.
QString inSentence(QStringList names) {
    // The list must not be empty, as takeLast() needs an element. A name whose second letter is a
    // capital is taken for an abbreviation and kept: "IP address", "Subnet mask" and "Gateway"
    // give "IP address, subnet mask and gateway".
    for (QString& name : names) {
        if (name.size() > 1 && !name[1].isUpper()) name[0] = name[0].toLower();
    }
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : QStringLiteral("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
}

}  // namespace

bool LeaveNode::leave(ArtNetNode& open) {
    const QStringList recordTabs = m_panels.unappliedTabs(open);
    const QStringList entries = m_panels.changes().entryNames();
    if (recordTabs.isEmpty() && entries.isEmpty()) return true;
    const QStringList tabs = m_panels.tabsLeftBy(open, {});
    QString text = QStringLiteral("%1 has changes on %2 that are not written to it.")
                       .arg(discovery::nodeName(open), tabs.join(QStringLiteral(", ")));
    if (entries.size() == 1) {
        text += QStringLiteral("\rThe typed %1 is sent only by its Update button, not by Apply.")
                    .arg(inSentence(entries));
    } else if (!entries.isEmpty()) {
        text += QStringLiteral("\rThe typed %1 are sent only by their Update buttons, not by Apply.")
                    .arg(inSentence(entries));
    }
    const QString discard = QStringLiteral("Discard");
    const QString applyButton = QStringLiteral("Apply");
    QStringList buttons{QStringLiteral("Cancel"), discard};  // Cancel: the default, and Esc
    // Typed entries alone bring no Apply button, so the answer can equal applyButton only when
    // there are records to write.
    if (!recordTabs.isEmpty()) {
        text += QStringLiteral(
            "\rApply writes them to the node; Discard drops them; Cancel stays with it.");
        buttons << applyButton;
    } else {
        text += QStringLiteral("\rDiscard drops them; Cancel stays with it.");
    }
    const QString answer = m_discovery.alerts().ask(
        {QStringLiteral("Unapplied Changes"), text, buttons, discovery::AlertStyle::Warning});
    if (answer == discard) {
        // Runs before clearAll(), while the changes are still recorded. The test is needed because
        // calling an empty std::function throws.
        if (m_discarding) m_discarding(open);
        m_panels.changes().clearAll();
        m_discovery.showOutcome(QStringLiteral("Changes to %1 discarded").arg(discovery::nodeName(open)));
        return true;
    }
    // Any answer but Apply gives false here without calling apply(), so Cancel keeps the node
    // open.
    return answer == applyButton && apply(open);
}

bool LeaveNode::apply(const ArtNetNode& open) {
    for (protocol::SettingsRecordKind record : protocol::recordsUsedBy(open)) {
        // Records without changes are passed over and not sent again.
        if (!m_panels.changes().in(m_panels.writtenPanels(open, record))) continue;
        const bool sent = open.IsPixelController() ? m_pixel.applyTo(open, record) : m_dmx.applyTo(open);
        // The first record that is not sent ends the loop and keeps the node open; those sent
        // before it stay written.
        if (!sent) return false;
    }
    return true;
}

}  // namespace zeph::commands
