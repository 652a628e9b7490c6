#pragma once
// A node's show recorder and the ArtTrigger command language it speaks:
// keys 2 (transport), 3 (select), 4 (status and clock), 5 (recording size and
// delete), 6 (follow-on show, master script) and 7 (description).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <optional>

#include "Models.h"

namespace zeph::nodesim {

struct Show {
    QByteArray description;
    int followOn = 0;  // 0: none
    qint64 size = 0;   // bytes recorded
};

struct RecorderSetup {
    std::array<Show, 256> shows{};  // index 0: the master script's entry
    QByteArray masterScript;
    qint64 capacity = 1'000'000'000;  // storage size; free space = capacity - recorded
    QByteArray volume = "SHOWS";
    qint64 clockOffsetSeconds = 0;
};

// The shows that hold anything, as {number, description, followOn, size}.
QJsonArray showsToJson(const std::array<Show, 256>& shows);
qint64 recordedBytes(const std::array<Show, 256>& shows);

struct TriggerReply {
    quint8 key;
    quint8 subKey;
    QByteArray text;
};

// What the recorder needs to know about its node when a command arrives.
struct RecorderContext {
    qint64 nowMs;            // monotonic
    qint64 utcSeconds;       // wall clock
    bool usDate;             // date as month/day/year
    bool hasNtpServer;
    int ports;               // scales the recording rate
};

class Recorder {
public:
    static constexpr int kTextMax = 511;  // bytes of a reply text

    Recorder() = default;
    Recorder(RecorderLevel level, const RecorderSetup& setup);

    std::optional<TriggerReply> handle(quint8 key, quint8 subKey, const QByteArray& text,
                                       const RecorderContext& ctx);
    QJsonObject dump(const RecorderContext& ctx) const;
    RecorderLevel level() const { return m_level; }

private:
    enum class Transport { Stopped, Playing, Recording };

    std::optional<TriggerReply> status(quint8 subKey, const RecorderContext& ctx);
    std::optional<TriggerReply> sizeOrDelete(quint8 show, const QByteArray& text);
    std::optional<TriggerReply> followOnOrScript(quint8 show, const QByteArray& text);
    std::optional<TriggerReply> description(quint8 show, const QByteArray& text);
    void transport(quint8 subKey, const RecorderContext& ctx);
    void stopRecording(const RecorderContext& ctx);
    qint64 freeSpace() const;
    QByteArray clockText(const RecorderContext& ctx) const;

    RecorderLevel m_level = RecorderLevel::None;
    RecorderSetup m_s;
    int m_selected = 1;
    Transport m_transport = Transport::Stopped;
    int m_active = 0;  // show playing or recording
    qint64 m_recordStartMs = 0;
    int m_ntpUpdates = 0;
};

}  // namespace zeph::nodesim
