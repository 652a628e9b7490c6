// The checks a firmware file passes before it is sent.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include "firmware/FirmwareImage.h"

namespace zeph::firmware {
namespace {

// Puts files of chosen sizes into a temporary directory, reads them through readFirmwareImage and
// checks that it gives either an image or a problem text. The first test walks a table of paths,
// where an empty problem text means the read must succeed. The second follows one known file
// through to its name, bytes and digest, then checks how byteCount words a size.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The file closes as it leaves scope, which flushes it, so the path can be read at once.
    return path;
}

TEST(FirmwareImage, OnlyAReadableFileOfOneByteTo16MiBPasses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString largest = write(dir, "largest.bin", QByteArray(kMaxImageBytes, '\x5A'));
    const struct {
        const char* what;
        QString path;
        QString problem;  // empty: passes
    } cases[] = {
        {"missing", dir.filePath("none.bin"), dir.filePath("none.bin") + " does not exist."},
        {"a directory", dir.path(), dir.path() + " is not a file."},
        {"empty", write(dir, "empty.bin", {}), "empty.bin is empty."},
        {"one byte", write(dir, "one.bin", "x"), {}},
        {"16 MiB", largest, {}},
        {"a byte more than 16 MiB", write(dir, "large.bin", QByteArray(kMaxImageBytes + 1, '\0')),
         "large.bin holds 16 777 217 bytes; a firmware file is at most 16 MiB (16 777 216 bytes)."},
        // Opens, but reading at its start fails (EIO), whoever reads it.
        {"unreadable", "/proc/self/mem", "/proc/self/mem cannot be read: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageRead read = readFirmwareImage(c.path);
        if (c.problem.isEmpty()) {
            // Asserted rather than expected, since the next lines dereference the image.
            ASSERT_TRUE(read.image.has_value()) << read.problem.toStdString();
            EXPECT_EQ(read.image->path, QFileInfo(c.path).absoluteFilePath());
            EXPECT_EQ(read.image->bytes.size(), QFileInfo(c.path).size());
        } else {
            EXPECT_FALSE(read.image.has_value());
            // A prefix is enough: the text for the unreadable case goes on after its colon.
            EXPECT_TRUE(read.problem.startsWith(c.problem)) << read.problem.toStdString();
        }
    }
}

TEST(FirmwareImage, TheImageIsWhatTheFileHeldWithItsSha256) {
    QTemporaryDir dir;
    const ImageRead read = readFirmwareImage(write(dir, "abc.bin", "abc"));
    ASSERT_TRUE(read.image.has_value());
    EXPECT_EQ(read.image->fileName, "abc.bin");
    EXPECT_EQ(read.image->bytes, "abc");
    // FIPS 180-2, appendix B.1.
    EXPECT_EQ(read.image->sha256(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(byteCount(1), "1 byte");
    EXPECT_EQ(byteCount(999), "999 bytes");
    // Digits are grouped in threes from the right by spaces; 999 needs none, and 1 takes the
    // singular.
    EXPECT_EQ(byteCount(1048576), "1 048 576 bytes");
}

}  // namespace
}  // namespace zeph::firmware
