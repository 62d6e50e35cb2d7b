// Whole-file reads: every byte of a file, whatever its length, and of a file
// that holds more than its length says (the kernel's own files).
#include "core/Model/Files/AtomicFile.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace zuvo;

namespace {

// Bytes that tell their places apart.
QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xff);
    return bytes;
}

TEST(AtomicFile, AFileIsReadWholeWhateverItsLength)
{
    test::TempDir tmp;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(16383), qsizetype(16384), qsizetype(16385),
                                 qsizetype(65537), (qsizetype(1) << 22) + 7}) {
        SCOPED_TRACE(size);
        const QString path = tmp.file(QStringLiteral("file-%1").arg(size));
        const QByteArray bytes = patterned(size);
        writeFileAtomically(path, bytes);
        EXPECT_EQ(readWholeFile(path), bytes);
    }
}

TEST(AtomicFile, AFileLongerThanItsLengthSaysIsReadToItsEnd)
{
    // The kernel's files give their length as 0 and hold more.
    const QString path = QStringLiteral("/proc/self/cmdline");
    std::ifstream stream(path.toStdString(), std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readWholeFile(path).toStdString(), expected);
}

} // namespace
