#pragma once
// Text of the protocol layer (UTF-8 std::string) for the Qt side.

#include <QString>
#include <string>

#include "protocol/ArtNetNode.h"

namespace zeph::discovery {

inline QString qs(const std::string& text) { return QString::fromStdString(text); }

// Text from the network (names, node reports) as the window shows it: every
// bidirectional control and every other control character becomes U+FFFD,
// so that a name can neither disguise itself nor reorder what follows it.
inline QString shownText(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
        const bool bidi = u == 0x061C || u == 0x200E || u == 0x200F ||
                          (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (control || bidi) c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

// A tooltip showing text as written: a tooltip label takes anything that looks
// like markup as rich text, so the text is escaped and its spaces kept; none
// for empty text.
inline QString plainToolTip(const QString& text) {
    if (text.isEmpty()) return {};
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// The shown form of a network text of the protocol layer.
inline QString shownText(const std::string& text) { return shownText(qs(text)); }

// A node as the status line names it: "FOH Bridge (10.77.0.11)".
inline QString nodeName(const protocol::ArtNetNode& node) {
    return QStringLiteral("%1 (%2)").arg(shownText(node.GetShortName()), qs(node.GetIPAddress()));
}

}  // namespace zeph::discovery
