#pragma once
// zeph-config --save-rig FILE and --compare-rig FILE: Save Rig and Compare
// With Rig File without a window (no display needed), for scripts and for a
// laptop without one. A scan on the interface given (--interface ADDRESS,
// else the first listed), then every listed node read, then the rig file
// written, or the comparison printed as text. Progress and alerts go to
// standard error, the comparison to standard output.
//
// Exit status: --save-rig 0 when every node was saved, 1 when some did not
// answer (named on standard error), 2 when nothing was written;
// --compare-rig 0 when every node is the same, 1 otherwise, 2 when the file
// was refused; 2 for an interface that is not listed.

#include <QObject>
#include <QString>
#include <memory>

namespace zeph::commands {

class RigCommandLine : public QObject {
    Q_OBJECT
public:
    enum class Job { SaveRig, CompareRig };

    // interfaceAddress: empty for the first listed interface.
    RigCommandLine(Job job, QString path, QString interfaceAddress, QObject* parent = nullptr);
    ~RigCommandLine() override;

    // Runs the job in the event loop; answers the exit status.
    int exec();

private:
    struct Parts;
    void scanEnded();
    void finish(int status);

    Job m_job;
    QString m_path;
    QString m_interface;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace zeph::commands
