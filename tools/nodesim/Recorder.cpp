/*
 * Simulates a show recorder driven by key, sub-key and text commands; handle() picks the method by
 * key and returns a reply to send, or nothing. The commands share one selected show, one active
 * show and a table of 256 shows. Selecting changes only the selection, and play and record copy it
 * to the active show, so a new selection does not disturb a running show. A recording is just a
 * start time until stopRecording() turns the elapsed time into a size, from which the free space
 * is derived.
 */
#include "Recorder.h"

#include "Wire.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cctype>

namespace zeph::nodesim {

namespace {

enum Key : quint8 {
    kKeyTransport = 2,
    kKeySelect = 3,
    kKeyStatus = 4,
    kKeySize = 5,
    kKeyFollowOn = 6,
    kKeyDescription = 7,
};

// Two names share 'S' because the key decides the meaning, so they cannot both be case labels in
// one switch.
enum SubKey : quint8 {
    kSubClock = 'C',
    kSubPlay = 'G',
    kSubNtp = 'N',
    kSubRecord = 'R',
    kSubStop = 'S',  // key 2: stop; key 4: free space
    kSubFreeSpace = 'S',
    kSubVolume = 'V',
};

// A recording holds 40 frames of 512 channels per second for each port.
constexpr qint64 kFrameBytesPerPort = 512;
constexpr qint64 kFramesPerSecond = 40;

const QByteArray kDelete = "DELETE";
const QByteArray kDeleteOk = "DELETE OK";
const QByteArray kError = "ERROR";
const QByteArray kSize = "SIZE";
const QByteArray kShow = "show";

QByteArray showName(int n) { return kShow + QByteArray::number(n).rightJustified(3, '0'); }

// "showNNN" with a show number 1 to 255.
std::optional<int> parseShowName(const QByteArray& text) {
    // Seven bytes are the prefix and exactly three digits, as showName() writes them: "show005"
    // gives 5, while "show5" is refused.
    if (text.size() != 7 || !text.startsWith(kShow))
        return std::nullopt;
    int n = 0;
    for (int i = 4; i < 7; ++i) {
        // std::isdigit needs a value in the unsigned char range; a negative char from a non-ASCII
        // byte would be undefined behavior.
        if (!std::isdigit(static_cast<unsigned char>(text.at(i))))
            return std::nullopt;
        n = n * 10 + (text.at(i) - '0');
    }
    if (n < 1 || n > 255)
        return std::nullopt;
    return n;
}

TriggerReply reply(quint8 key, quint8 subKey, const QByteArray& text) {
    return {key, subKey, wire::cutUtf8(text, Recorder::kTextMax)};
}

}  // namespace

Recorder::Recorder(RecorderLevel level, const RecorderSetup& setup) : m_level(level), m_s(setup) {}

std::optional<TriggerReply> Recorder::handle(quint8 key, quint8 subKey, const QByteArray& text,
                                             const RecorderContext& ctx) {
    if (m_level == RecorderLevel::None)
        return std::nullopt;
    if (key == kKeyTransport) {
        transport(subKey, ctx);
        return std::nullopt;
    }
    if (key == kKeySelect) {
        m_selected = subKey;
        return std::nullopt;
    }
    // Firmware before 3.7 knows play and record only.
    if (m_level != RecorderLevel::Full)
        return std::nullopt;
    switch (key) {
    case kKeyStatus: return status(subKey, ctx);
    case kKeySize: return sizeOrDelete(subKey, text);
    case kKeyFollowOn: return followOnOrScript(subKey, text);
    case kKeyDescription: return description(subKey, text);
    default: return std::nullopt;
    }
}

void Recorder::transport(quint8 subKey, const RecorderContext& ctx) {
    switch (subKey) {
    case kSubPlay:
        // Ending a running recording first stores its size, so a show just recorded passes the
        // size check below. With an empty show or 0 selected, a show already playing goes on.
        stopRecording(ctx);
        if (m_selected != 0 && m_s.shows[m_selected].size > 0) {
            m_transport = Transport::Playing;
            m_active = m_selected;
        }
        break;
    case kSubRecord:
        // Recording again while recording saves the current take, then starts a new one.
        stopRecording(ctx);
        if (m_selected != 0) {
            m_transport = Transport::Recording;
            m_active = m_selected;
            m_recordStartMs = ctx.nowMs;
        }
        break;
    case kSubStop:
        stopRecording(ctx);
        // stopRecording() does nothing while a show plays, so playback is ended here.
        m_transport = Transport::Stopped;
        m_active = 0;
        break;
    default: break;
    }
}

void Recorder::stopRecording(const RecorderContext& ctx) {
    if (m_transport != Transport::Recording)
        return;
    // The old size of this show still counts as used in freeSpace(), which is why it is added back
    // for the limit below.
    Show& show = m_s.shows[m_active];
    const qint64 perSecond = kFrameBytesPerPort * kFramesPerSecond * std::max(1, ctx.ports);
    const qint64 frame = kFrameBytesPerPort * std::max(1, ctx.ports);
    // At least one frame is stored. With 2 ports the rate is 512 * 40 * 2 = 40960 bytes per
    // second, so 1500 ms give 61440 bytes and 0 ms still give 1024.
    const qint64 wanted = std::max(frame, (ctx.nowMs - m_recordStartMs) * perSecond / 1000);
    // A new recording replaces the old one and is cut when the storage is full.
    show.size = std::min(wanted, freeSpace() + show.size);
    m_transport = Transport::Stopped;
    m_active = 0;
}

std::optional<TriggerReply> Recorder::status(quint8 subKey, const RecorderContext& ctx) {
    switch (subKey) {
    case kSubClock: return reply(kKeyStatus, subKey, clockText(ctx));
    case kSubFreeSpace: return reply(kKeyStatus, subKey, QByteArray::number(freeSpace()));
    case kSubVolume: return reply(kKeyStatus, subKey, m_s.volume);
    case kSubNtp:
        if (!ctx.hasNtpServer)
            return reply(kKeyStatus, subKey, kError);
        // Later clock texts show plain UTC again. Without a server, neither the offset nor the
        // counter changes.
        m_s.clockOffsetSeconds = 0;
        ++m_ntpUpdates;
        return reply(kKeyStatus, subKey, "OK");
    default: return std::nullopt;
    }
}

std::optional<TriggerReply> Recorder::sizeOrDelete(quint8 n, const QByteArray& text) {
    if (n == 0)
        return reply(kKeySize, n, kError);
    // During a recording this is still the size of the previous take, because the new one is set
    // when the recording ends.
    if (text == kSize)
        return reply(kKeySize, n, kSize + QByteArray::number(m_s.shows[n].size));
    if (text == kDelete) {
        // The transport is reset directly, since stopRecording() would compute a size for the
        // recording being discarded. Number 0 has returned above, so an idle recorder, whose
        // active number is 0, does not match.
        if (m_active == n) {
            m_transport = Transport::Stopped;
            m_active = 0;
        }
        m_s.shows[n] = Show{};
        return reply(kKeySize, n, kDeleteOk);
    }
    return reply(kKeySize, n, kError);
}

std::optional<TriggerReply> Recorder::followOnOrScript(quint8 n, const QByteArray& text) {
    if (n == 0) {
        if (text == kDelete) {
            m_s.masterScript.clear();
            // Deletions are confirmed on key 5, whose "DELETE OK" clears the editor.
            return reply(kKeySize, n, kDeleteOk);
        }
        // Empty text is a query: nothing changes and the reply carries the stored script.
        if (!text.isEmpty())
            m_s.masterScript = wire::cutUtf8(text, kTextMax);
        return reply(kKeyFollowOn, n, m_s.masterScript);
    }
    Show& show = m_s.shows[n];
    if (text == kDelete) {
        show.followOn = 0;
    } else if (!text.isEmpty()) {
        // The name is parsed before anything is stored, so a malformed one keeps the old follow-on
        // show.
        const auto next = parseShowName(text);
        if (!next)
            return reply(kKeyFollowOn, n, kError);
        show.followOn = *next;
    }
    return reply(kKeyFollowOn, n, show.followOn > 0 ? showName(show.followOn) : QByteArray());
}

std::optional<TriggerReply> Recorder::description(quint8 n, const QByteArray& text) {
    Show& show = m_s.shows[n];
    // Empty text only reads, so this command cannot clear a description. A quint8 cannot exceed
    // the 256 entries, so n needs no range check.
    if (!text.isEmpty())
        show.description = wire::cutUtf8(text, kTextMax);
    return reply(kKeyDescription, n, show.description);
}

QJsonArray showsToJson(const std::array<Show, 256>& shows) {
    QJsonArray out;
    for (int n = 0; n < 256; ++n) {
        const Show& s = shows[n];
        if (s.description.isEmpty() && s.followOn == 0 && s.size == 0)
            continue;
        out.append(QJsonObject{{"number", n},
                               {"description", QString::fromUtf8(s.description)},
                               {"followOn", s.followOn},
                               {"size", s.size}});
    }
    return out;
}

qint64 recordedBytes(const std::array<Show, 256>& shows) {
    qint64 sum = 0;
    for (const Show& s : shows)
        sum += s.size;
    return sum;
}

// Configured sizes may add up to more than the capacity; the result is then 0, not negative.
qint64 Recorder::freeSpace() const { return std::max<qint64>(0, m_s.capacity - recordedBytes(m_s.shows)); }

QByteArray Recorder::clockText(const RecorderContext& ctx) const {
    // 86400 seconds with offset 0 give 02/01/1970 00:00:00, or 01/02/1970 00:00:00 with usDate.
    const QDateTime t =
        QDateTime::fromSecsSinceEpoch(ctx.utcSeconds + m_s.clockOffsetSeconds, Qt::UTC);
    return t.toString(ctx.usDate ? QStringLiteral("MM/dd/yyyy HH:mm:ss")
                                 : QStringLiteral("dd/MM/yyyy HH:mm:ss"))
        .toLatin1();
}

QJsonObject Recorder::dump(const RecorderContext& ctx) const {
    // Both tables are indexed by enum value, so their order must follow Transport and
    // RecorderLevel.
    static const char* const kTransport[] = {"stopped", "playing", "recording"};
    static const char* const kLevel[] = {"none", "basic", "full"};
    return QJsonObject{
        {"level", kLevel[static_cast<int>(m_level)]},
        {"selected", m_selected},
        {"transport", kTransport[static_cast<int>(m_transport)]},
        {"active", m_active},
        {"masterScript", QString::fromUtf8(m_s.masterScript)},
        {"freeSpace", freeSpace()},
        {"volume", QString::fromUtf8(m_s.volume)},
        {"clock", QString::fromLatin1(clockText(ctx))},
        {"clockOffset", m_s.clockOffsetSeconds},
        {"ntpUpdates", m_ntpUpdates},
        {"shows", showsToJson(m_s.shows)},
    };
}

}  // namespace zeph::nodesim
