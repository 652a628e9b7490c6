#pragma once
// Changes to one fixture, as the Fixtures tab asks for them: each SET goes
// to the fixture (before any discovery's requests on its port) and is
// followed by the GET that reads the value back; the outcome says for each
// change "confirmed", the NACK reason by name, "no answer", or what the
// fixture reports instead. A change that fails ends the task: the later ones
// are not sent (a start address was judged against the personality's
// footprint). What the read-back GETs tell goes into the fixture store.

#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "rdm/FixtureStore.h"
#include "rdm/RdmAnswer.h"
#include "rdm/RdmSessions.h"

namespace zeph::rdm {

class FixtureSettings : public QObject {
    Q_OBJECT
public:
    // Sent in this order: the personality decides the footprint the start
    // address was checked against.
    struct Changes {
        std::optional<int> personality;
        std::optional<int> startAddress;
        std::optional<QString> label;
        bool isEmpty() const { return !personality && !startAddress && !label; }
    };

    FixtureSettings(RdmSessions& sessions, FixtureStore& store, QObject* parent = nullptr);
    ~FixtureSettings() override;

    // Each change must be one E1.20 allows (the builders refuse others:
    // such a change is reported as not sent).
    void apply(const FixtureRecord& fixture, const Changes& changes);
    void identify(const FixtureRecord& fixture, bool on);
    // The descriptions of every personality the fixture has (DEVICE_INFO's
    // count) that the store does not hold yet, into the store.
    void readPersonalities(const FixtureRecord& fixture);

    // Tasks under way.
    bool busy() const { return !m_tasks.empty(); }

signals:
    // "Par SL 1 (7FF1:00000101): DMX start address 20 confirmed".
    void finished(const zeph::rdm::FixturePlace& place, const zeph::protocol::RdmUid& uid,
                  const QString& outcome);
    void personalitiesRead(const zeph::rdm::FixturePlace& place, const zeph::protocol::RdmUid& uid);

private:
    struct Step;
    struct Task;
    void run(std::unique_ptr<Task> task);
    void next(Task& task);
    void setAnswered(Task& task, const RdmAnswer& answer);
    void readAnswered(Task& task, protocol::RdmPid pid, const RdmAnswer& answer);
    void stepDone(Task& task, const QString& outcome, bool failed);
    void taskDone(Task& task);
    void request(Task& task, const protocol::RdmRequest& request,
                 std::function<void(const RdmAnswer&)> done);

    RdmSessions& m_sessions;
    FixtureStore& m_store;
    std::list<std::unique_ptr<Task>> m_tasks;
};

}  // namespace zeph::rdm
