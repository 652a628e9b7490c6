#include "commands/LeaveNode.h"

#include "discovery/QtText.h"
#include "protocol/RecordKinds.h"

namespace zeph::commands {

using protocol::ArtNetNode;

bool LeaveNode::leave(const ArtNetNode& open) {
    const QStringList tabs = m_panels.unappliedTabs(open);
    if (tabs.isEmpty()) return true;
    const QString discard = QStringLiteral("Discard");
    const QString applyButton = QStringLiteral("Apply");
    // Cancel first: the default, and what Esc answers.
    const QString answer = m_discovery.alerts().ask(
        {QStringLiteral("Unapplied Changes"),
         QStringLiteral("%1 has changes on %2 that are not written to it.\rApply writes them to "
                        "the node; Discard drops them; Cancel stays with it.")
             .arg(discovery::nodeName(open), tabs.join(QStringLiteral(", "))),
         {QStringLiteral("Cancel"), discard, applyButton},
         discovery::AlertStyle::Warning});
    if (answer == discard) {
        m_panels.changes().clearAll();
        m_discovery.showOutcome(QStringLiteral("Changes to %1 discarded").arg(discovery::nodeName(open)));
        return true;
    }
    return answer == applyButton && apply(open);
}

bool LeaveNode::apply(const ArtNetNode& open) {
    for (protocol::SettingsRecordKind record : protocol::recordsUsedBy(open)) {
        if (!m_panels.changes().in(m_panels.writtenPanels(open, record))) continue;
        const bool sent = open.IsPixelController() ? m_pixel.applyTo(open, record) : m_dmx.applyTo(open);
        if (!sent) return false;
    }
    return true;
}

}  // namespace zeph::commands
