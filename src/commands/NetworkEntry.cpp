/*
 * Takes the three texts typed into a network panel and tests them against the protocol's rules,
 * with one alert for each text that fails. The texts stay as typed: nothing is trimmed or
 * corrected.
 */
#include "commands/NetworkEntry.h"

#include <QLineEdit>

#include "discovery/QtText.h"
#include "protocol/AddressRules.h"

namespace zeph::commands {

using discovery::Alert;

namespace {

Alert notAnAddress(const QString& message, const std::string& text) {
    return Alert::refusal(message,
                          QStringLiteral("%1 is not a valid IPv4 address").arg(discovery::qs(text)),
                          QStringLiteral("OK"));
}

}  // namespace

NetworkEntry NetworkEntry::of(const panels::NetworkPanel& panel) {
    return {panel.ipAddress->text().toStdString(), panel.subnetMask->text().toStdString(),
            panel.gateway->text().toStdString()};
}

bool NetworkEntry::validate(discovery::Alerts& alerts) const {
    bool valid = true;
    // A failure does not end the checks, so the user hears of each wrong field in one go.
    if (!protocol::isSettableSubnetMask(mask)) {
        alerts.run(
            Alert::refusal(QStringLiteral("Subnet Mask Invalid"),
                           QStringLiteral("Typical values 255.255.255.0, 255.255.0.0 or 255.0.0.0"),
                           QStringLiteral("OK")));
        valid = false;
    }
    // The address is judged within the typed mask, even one that has just failed, so a wrong mask
    // may bring a second alert here.
    if (!protocol::isSettableAddress(address, mask)) {
        alerts.run(notAnAddress(QStringLiteral("IP Address Invalid"), address));
        valid = false;
    }
    if (!protocol::isSettableGateway(gateway)) {
        alerts.run(notAnAddress(QStringLiteral("Gateway IP Address Invalid"), gateway));
        return false;
    }
    return valid;
}

}  // namespace zeph::commands
