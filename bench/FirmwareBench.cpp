// bench_firmware: the firmware upload (firmware::TftpUpload, libcurl) of a
// 4 MiB file to a boot loader of the default rig, against tftp-hpa's own
// client with the same file in the same run, on scripts/privnet:
//
//   scripts/privnet -- bench_firmware [--runs R] [--mib M]
//
// Each run puts the rig's zEPH4 PRO (10.77.0.11) into its boot loader and
// uploads once with tftp-hpa (512-byte blocks, timed from spawning the
// process to its end), once with block size 512 and once with 1468 (timed
// from start() to the outcome on the calling thread).

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Figures.h"
#include "e2e/RigControl.h"  // tests/e2e
#include "firmware/FirmwareImage.h"
#include "firmware/TftpUpload.h"
#include "protocol/ArtNetNode.h"

using namespace zeph::bench;
using zeph::testing::RigControl;

namespace {

const QString kNode = QStringLiteral("10.77.0.11");

// Defaults for a run without arguments. parse() changes them only within the bounds it checks at
// its end.
struct Options {
    int runs = 3;
    int mib = 4;
};

// Gives nothing for an unknown argument or a number out of range, and main then prints the usage
// and exits with 2.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        // An option standing last has no value to read, so it falls through to the refusal instead
        // of reading past argv.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--runs") == 0 && hasValue) {
            o.runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--mib") == 0 && hasValue) {
            o.mib = std::atoi(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    // atoi gives 0 for text that is not a number, so "--runs x" is refused here as well, as is
    // "--mib 17".
    if (o.runs <= 0 || o.mib <= 0 || o.mib > 16) return std::nullopt;
    return o;
}

// The node back from any earlier upload, waiting in its boot loader.
bool bootLoader() {
    if (!RigControl::ok(QStringLiteral("reset ") + kNode)) return false;
    const zeph::protocol::Datagram packet =
        zeph::protocol::ArtNetNode().CreateSettingsBootLoaderPacket();
    // UDP gives the sender no sign of arrival, so the rig's own state, asked for below, decides
    // whether the packet worked.
    QUdpSocket socket;
    socket.writeDatagram(reinterpret_cast<const char*>(packet.data()), qint64(packet.size()),
                         QHostAddress(kNode), 6454);
    // Serves the event loop while it asks again and again, for up to 3 s. False means the node
    // never reported firmware mode in that time.
    return QTest::qWaitFor([] { return RigControl::node(kNode)["firmwareMode"].toBool(); }, 3000);
}

// The image the rig holds, by its SHA-256.
QString rigImage() {
    // A key missing at any level yields an empty string rather than an error.
    return RigControl::node(kNode)["tftp"].toObject()["image"].toObject()["sha256"].toString();
}

// Time in ms of one upload by the external client, or nothing if it could not start, ran beyond
// 120 s or ended with an error code.
std::optional<double> tftpHpa(const QTemporaryDir& dir) {
    QProcess tftp;
    // The client is given a bare file name, which resolves to the image main wrote only from
    // within this directory.
    tftp.setWorkingDirectory(dir.path());
    tftp.setProcessChannelMode(QProcess::MergedChannels);
    const Clock::time_point start = Clock::now();
    tftp.start(QStringLiteral("tftp"), {kNode});
    // QProcess buffers this input until the process runs. "binary" matters because TFTP's text
    // mode translates line ends, which would alter the random bytes.
    tftp.write("binary\nput firmware.bin\nquit\n");
    tftp.closeWriteChannel();
    if (!tftp.waitForFinished(120000) || tftp.exitCode() != 0) {
        std::fprintf(stderr, "bench_firmware: tftp: %s\n", tftp.readAll().constData());
        return std::nullopt;
    }
    return elapsedMs(start, Clock::now());
}

// Time in ms of one upload by TftpUpload, or nothing on a timeout, a failure or a block size other
// than the one asked for.
std::optional<double> ours(const QByteArray& image, int blockSize) {
    zeph::firmware::TftpUpload upload;
    std::optional<zeph::firmware::UploadOutcome> outcome;
    QObject::connect(&upload, &zeph::firmware::Upload::finished,
                     [&](const zeph::firmware::UploadOutcome& o) { outcome = o; });
    const Clock::time_point start = Clock::now();
    upload.start({kNode, zeph::firmware::kTftpPort, QStringLiteral("firmware.bin"), image,
                  blockSize, zeph::firmware::UploadLimits::forSize(image.size())});
    // The wait serves the event loop, so finished() can be delivered and fill outcome while this
    // function is still on the stack.
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 120000)) return std::nullopt;
    const double ms = elapsedMs(start, Clock::now());
    // A TFTP server may answer with a smaller block size than requested. Such a time would be
    // filed under the wrong figure, so it is refused.
    if (outcome->kind != zeph::firmware::UploadOutcome::Kind::Uploaded ||
        outcome->blockSize != blockSize) {
        std::fprintf(stderr,
                     "bench_firmware: the upload in %d-byte blocks did not complete as asked\n",
                     blockSize);
        return std::nullopt;
    }
    return ms;
}

// Needs at least one value, as both ends are dereferenced; parse() ensures it by refusing zero
// runs. Adding 0.5 rounds to the nearest ms: 812.6 prints as 813.
std::string spread(const std::vector<double>& v) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return "median of " + std::to_string(v.size()) + " runs, " + std::to_string(int(*lo + 0.5)) +
           "-" + std::to_string(int(*hi + 0.5)) + " ms";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: scripts/privnet -- bench_firmware [--runs R] [--mib M (1-16)]\n");
        return 2;
    }
    if (RigControl::path().isEmpty()) {
        std::fprintf(stderr, "bench_firmware: runs on the computer side of scripts/privnet\n");
        return 2;
    }
    QTemporaryDir dir;
    // The fixed seed makes the image the same in every invocation of the same size.
    std::mt19937 random(24);
    QByteArray image(qsizetype(options->mib) * 1024 * 1024, '\0');
    for (char& b : image) b = char(random());
    QFile file(dir.filePath(QStringLiteral("firmware.bin")));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
        std::fprintf(stderr, "bench_firmware: cannot write %s\n", qPrintable(file.fileName()));
        return 2;
    }
    // Closing flushes QFile's buffer; without it the tftp process could read a shortened file.
    file.close();
    const QString sha = zeph::firmware::FirmwareImage{{}, {}, image}.sha256();

    header("bench_firmware: build = " + buildDescription() + ", " + std::to_string(options->mib) +
           " MiB to the rig's boot loader at 10.77.0.11 over the private network's veth pair");
    std::vector<double> reference, small, large;
    for (int run = 0; run < options->runs; ++run) {
        // Each entry pairs an upload with the list its time goes to. All three kinds take turns
        // within a run, so a slow spell of the machine does not fall on one kind alone.
        const struct {
            std::vector<double>* into;
            std::function<std::optional<double>()> upload;
        } steps[] = {
            {&reference, [&] { return tftpHpa(dir); }},
            {&small, [&] { return ours(image, zeph::firmware::kDefaultBlockSize); }},
            {&large, [&] { return ours(image, zeph::firmware::kPreferredBlockSize); }},
        };
        for (const auto& step : steps) {
            // Repeated before each upload, not once per run, since the reset in bootLoader() also
            // undoes the previous upload.
            if (!bootLoader()) {
                std::fprintf(stderr,
                             "bench_firmware: the rig's node did not enter its boot loader\n");
                return 1;
            }
            const std::optional<double> ms = step.upload();
            // A time counts only if the rig then holds exactly the bytes sent. One failure ends
            // the benchmark with status 1, before any figure is printed.
            if (!ms || rigImage() != sha) {
                std::fprintf(stderr, "bench_firmware: an upload did not arrive whole\n");
                return 1;
            }
            step.into->push_back(*ms);
        }
    }
    const double mib = options->mib;
    // From the median time in ms to MiB per second: 4 MiB in 2000 ms gives 2.
    const auto rate = [mib](const std::vector<double>& ms) { return mib / (median(ms) / 1000.0); };
    figure("firmware.tftp_hpa_512", median(reference), "ms", "tftp-hpa put, " + spread(reference));
    figure("firmware.upload_512", median(small), "ms", spread(small));
    figure("firmware.upload_1468", median(large), "ms", spread(large));
    figure("firmware.throughput_512", rate(small), "MiB/s");
    figure("firmware.throughput_1468", rate(large), "MiB/s");
    header("summary: firmware upload (informative)");
    // Below 1 means faster than tftp-hpa: 300 ms against 200 ms gives 1.5, just at the goal. The
    // goals are only printed, so missing one leaves the exit status 0.
    figure("ratio.firmware_512", median(small) / median(reference), "x tftp-hpa",
           "goal <= 1.5; same file, same block size");
    figure("ratio.firmware_1468", median(large) / median(reference), "x tftp-hpa",
           "goal <= 1.5; blksize 1468 against tftp-hpa's 512");
    return 0;
}
