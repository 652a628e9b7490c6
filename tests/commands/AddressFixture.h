#pragma once
// The application (AppFixture) with what the address, rename, recovery and
// firmware commands are tested with: the settings replies with their network
// part, and the alerts' messages in order.

#include <QLineEdit>
#include <QTest>

#include "AppFixture.h"
#include "protocol/WriteGuard.h"

namespace zeph::testing {

class AddressFixture : public AppFixture {
protected:
    void check(const char* radio) { Outlets(&app->window()).setChecked(radio, true); }
    bool isListed(const QString& ip) { return app->discovery().nodes().indexOf(ip) >= 0; }

    // Settings replies of the node, with the network part of header.
    static QByteArray legacyReply(const PollReply& r, LegacySettings s = {}) {
        s.mac = r.mac;
        return s.bytes();
    }
    static QByteArray extendedReply(const PollReply& r, ExtendedSettings s = {}) {
        s.mac = r.mac;
        return s.bytes();
    }
    static QByteArray pixelReply(const PollReply& r, SettingsHeader h = {}) {
        QByteArray b(286, '\0');
        h.mac = r.mac;
        h.put(b, 0xFBF0);
        for (int i = 50; i < 286; ++i) b[i] = static_cast<char>(i);  // every entry its own byte
        return b;
    }
    // A pixel controller opened with its legacy or extended record, then its pixel record.
    void openPixel(const PollReply& r, const QByteArray& dmxRecord) {
        open(r, dmxRecord);
        link->inject(pixelReply(r), r.ip);
        link->clearSent();
    }
    // openPixel for a pixel controller, else open.
    void openNode(const PollReply& r, const QByteArray& dmxRecord, bool pixel) {
        if (pixel) {
            openPixel(r, dmxRecord);
        } else {
            open(r, dmxRecord);
        }
    }

    static QByteArray guard() {
        QByteArray bytes;
        for (std::uint8_t b : protocol::WriteGuard::current()) bytes.append(static_cast<char>(b));
        return bytes;
    }
    // Bytes 36-47 of a vendor packet: address, mask, gateway.
    static QByteArray network(const char* ip, const char* mask, const char* gateway) {
        QByteArray b(48, '\0');
        putIpv4(b, 36, ip);
        putIpv4(b, 40, mask);
        putIpv4(b, 44, gateway);
        return b.mid(36);
    }
};

}  // namespace zeph::testing
