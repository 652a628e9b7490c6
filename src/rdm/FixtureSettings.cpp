#include "rdm/FixtureSettings.h"

#include <deque>

#include "protocol/RdmParameters.h"
#include "rdm/FixtureAnswers.h"

namespace zeph::rdm {

using protocol::RdmPid;
using protocol::RdmRequest;

// One change: its SET, then the GETs that read it back, the first of which
// confirms it (a later one only refreshes the store).
struct FixtureSettings::Step {
    struct Read {
        RdmPid pid;
        std::optional<int> personality;  // DMX_PERSONALITY_DESCRIPTION of this one
    };
    QString what;  // "DMX start address 20"
    std::optional<RdmRequest> set;
    bool sendable = true;  // false: the builder refused the value
    std::vector<Read> reads;
    // What the fixture holds instead of the value set; nothing once it holds it.
    std::function<std::optional<QString>(const FixtureRecord&)> differs;
};

struct FixtureSettings::Task {
    FixturePlace place;
    protocol::RdmUid uid;
    int portAddress = 0;
    QString name;
    std::deque<Step> steps;
    bool setDone = false;
    std::size_t read = 0;  // the next read of the first step
    QStringList outcomes;
    bool reportsOutcome = true;  // a change, not a read of the personalities
};

namespace {

QString shownNumber(int value) { return QString::number(value); }

}  // namespace

FixtureSettings::FixtureSettings(RdmSessions& sessions, FixtureStore& store, QObject* parent)
    : QObject(parent), m_sessions(sessions), m_store(store) {}

FixtureSettings::~FixtureSettings() {
    for (const std::unique_ptr<Task>& task : m_tasks)
        m_sessions.session(task->place.nodeIp, task->place.port).cancel(task.get());
}

void FixtureSettings::apply(const FixtureRecord& fixture, const Changes& changes) {
    auto task = std::make_unique<Task>();
    if (changes.personality) {
        const int p = *changes.personality;
        Step step{QStringLiteral("DMX personality %1").arg(p),
                  protocol::setDmxPersonality(p),
                  true,
                  {{RdmPid::DeviceInfo, {}}, {RdmPid::DmxPersonalityDescription, {}}},
                  [p](const FixtureRecord& r) -> std::optional<QString> {
                      if (!r.info) return QStringLiteral("nothing");
                      if (r.info->currentPersonality == p) return std::nullopt;
                      return shownNumber(r.info->currentPersonality);
                  }};
        task->steps.push_back(std::move(step));
    }
    if (changes.startAddress) {
        const int a = *changes.startAddress;
        task->steps.push_back({QStringLiteral("DMX start address %1").arg(a),
                               protocol::setDmxStartAddress(a),
                               true,
                               {{RdmPid::DmxStartAddress, {}}},
                               [a](const FixtureRecord& r) -> std::optional<QString> {
                                   if (!r.info) return QStringLiteral("nothing");
                                   if (r.info->dmxStartAddress == a) return std::nullopt;
                                   return shownNumber(r.info->dmxStartAddress);
                               }});
    }
    if (changes.label) {
        const QString label = *changes.label;
        task->steps.push_back({QStringLiteral("device label \"%1\"").arg(label),
                               protocol::setDeviceLabel(label.toStdString()),
                               true,
                               {{RdmPid::DeviceLabel, {}}},
                               [label](const FixtureRecord& r) -> std::optional<QString> {
                                   if (r.label == label) return std::nullopt;
                                   return QStringLiteral("\"%1\"").arg(r.label);
                               }});
    }
    for (Step& step : task->steps) step.sendable = step.set.has_value();
    task->place = fixture.place;
    task->uid = fixture.uid;
    task->portAddress = fixture.portAddress;
    task->name = fixtureName(fixture);
    run(std::move(task));
}

void FixtureSettings::identify(const FixtureRecord& fixture, bool on) {
    auto task = std::make_unique<Task>();
    task->steps.push_back({on ? QStringLiteral("identify on") : QStringLiteral("identify off"),
                           protocol::setIdentifyDevice(on),
                           true,
                           {{RdmPid::IdentifyDevice, {}}},
                           [on](const FixtureRecord& r) -> std::optional<QString> {
                               if (r.identifying == on) return std::nullopt;
                               return r.identifying ? (*r.identifying ? QStringLiteral("on")
                                                                      : QStringLiteral("off"))
                                                    : QStringLiteral("nothing");
                           }});
    task->place = fixture.place;
    task->uid = fixture.uid;
    task->portAddress = fixture.portAddress;
    task->name = fixtureName(fixture);
    run(std::move(task));
}

void FixtureSettings::readPersonalities(const FixtureRecord& fixture) {
    auto task = std::make_unique<Task>();
    task->reportsOutcome = false;
    Step step;
    const int count = fixture.info ? fixture.info->personalityCount : 0;
    for (int p = 1; p <= count; ++p) {
        if (!fixture.personalities.contains(p))
            step.reads.push_back({RdmPid::DmxPersonalityDescription, p});
    }
    task->place = fixture.place;
    task->uid = fixture.uid;
    task->portAddress = fixture.portAddress;
    task->steps.push_back(std::move(step));
    run(std::move(task));
}

void FixtureSettings::run(std::unique_ptr<Task> task) {
    Task& started = *task;
    m_tasks.push_back(std::move(task));
    next(started);
}

void FixtureSettings::request(Task& task, const RdmRequest& request,
                              std::function<void(const RdmAnswer&)> done) {
    m_sessions.session(task.place.nodeIp, task.place.port)
        .request(&task, task.portAddress,
                 {m_sessions.sourceUid(), task.uid, request, std::move(done)},
                 PortSession::Priority::Interactive);
}

void FixtureSettings::next(Task& task) {
    if (task.steps.empty()) {
        taskDone(task);
        return;
    }
    Step& step = task.steps.front();
    if (!step.sendable) {
        stepDone(task, QStringLiteral("%1: not sent, the value is not allowed").arg(step.what),
                 true);
        return;
    }
    if (step.set && !task.setDone) {
        request(task, *step.set,
                [this, &task](const RdmAnswer& answer) { setAnswered(task, answer); });
        return;
    }
    // The reads, in turn.
    const FixtureRecord* record = m_store.find(task.place, task.uid);
    if (!record) {
        stepDone(task,
                 QStringLiteral("%1: the fixture is no longer in its port's table").arg(step.what),
                 true);
        return;
    }
    while (task.read < step.reads.size()) {
        const Step::Read read = step.reads[task.read];
        const std::optional<RdmRequest> get =
            read.personality ? protocol::getDmxPersonalityDescription(*read.personality)
                             : readRequest(read.pid, *record);
        if (!get) {
            ++task.read;
            continue;
        }
        request(task, *get, [this, &task, pid = read.pid](const RdmAnswer& answer) {
            readAnswered(task, pid, answer);
        });
        return;
    }
    if (!step.differs) {
        stepDone(task, {}, false);
        return;
    }
    const std::optional<QString> reported = step.differs(*record);
    stepDone(
        task,
        reported
            ? QStringLiteral("%1 not confirmed: the fixture reports %2").arg(step.what, *reported)
            : QStringLiteral("%1 confirmed").arg(step.what),
        reported.has_value());
}

void FixtureSettings::setAnswered(Task& task, const RdmAnswer& answer) {
    const QString& what = task.steps.front().what;
    if (answer.kind == RdmAnswer::Kind::Nack) {
        stepDone(task, QStringLiteral("%1 refused: %2").arg(what, answer.text()), true);
        return;
    }
    if (!answer.acked()) {
        stepDone(task, QStringLiteral("%1: %2").arg(what, answer.text()), true);
        return;
    }
    task.setDone = true;
    next(task);
}

void FixtureSettings::readAnswered(Task& task, RdmPid pid, const RdmAnswer& answer) {
    const Step& step = task.steps.front();
    const bool confirming = step.differs && task.read == 0;
    ++task.read;
    const FixtureRecord* known = m_store.find(task.place, task.uid);
    if (answer.acked() && known) {
        FixtureRecord record = *known;
        if (readInto(record, pid, answer.data)) m_store.update(record);
    } else if (confirming) {
        stepDone(task,
                 QStringLiteral("%1 set, but its read-back got %2").arg(step.what, answer.text()),
                 true);
        return;
    }
    next(task);
}

void FixtureSettings::stepDone(Task& task, const QString& outcome, bool failed) {
    if (!outcome.isEmpty()) task.outcomes << outcome;
    task.steps.pop_front();
    task.setDone = false;
    task.read = 0;
    if (failed && !task.steps.empty()) {
        task.outcomes << QStringLiteral("the other changes were not sent");
        task.steps.clear();
    }
    next(task);
}

void FixtureSettings::taskDone(Task& task) {
    const FixturePlace place = task.place;
    const protocol::RdmUid uid = task.uid;
    const bool reports = task.reportsOutcome;
    const QString outcome =
        QStringLiteral("%1: %2").arg(task.name, task.outcomes.join(QStringLiteral("; ")));
    m_tasks.remove_if([&task](const std::unique_ptr<Task>& t) { return t.get() == &task; });
    if (reports) {
        emit finished(place, uid, outcome);
    } else {
        emit personalitiesRead(place, uid);
    }
}

}  // namespace zeph::rdm
