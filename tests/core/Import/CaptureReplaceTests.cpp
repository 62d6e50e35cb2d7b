// Re-importing a capture over its earlier bundle where the file system cannot
// exchange two folders (no renameat2 flags) or cannot rename the earlier
// bundle at all (an overlay's lower layer): the replace succeeds, and a kill
// at any step leaves the earlier bundle or the new one whole, which the next
// import finds and finishes.
#include "core/Import/Capture/CaptureFiles.h"
#include "core/Import/Capture/CaptureImporter.h"
#include "core/Model/Files/FolderCopy.h"

#include "core/Library/ChildProcess.h"
#include "support/FileTree.h"
#include "support/RenameSeam.h"
#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

using namespace zuvo;
using namespace zuvo::test;

namespace {

using Status = CaptureImportResult::Status;

const QString kFixtures = QStringLiteral(ZUVO_FIXTURES "/captures");
const QString kBundle = QStringLiteral("Sprint - Review-uXjVgood.zuvo");

enum class FileSystem { withoutExchange, overlay };

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A capture in "<folder>/capture" and its bundle, imported from its earlier
// version, in "<folder>/out"; the capture then holds the later version.
struct Seed {
    FileTree earlier;
    FileTree later;
};

void writeCapture(const QString& capture, bool later)
{
    QDir(capture).removeRecursively();
    QDir().mkpath(QFileInfo(capture).path());
    copyFolderTree(kFixtures + "/parent/A Good", capture);
    QDir().mkpath(capture + "/assets");
    QFile payload(capture + "/payload.json");
    ASSERT_TRUE(payload.open(QIODevice::ReadOnly));
    QByteArray bytes = payload.readAll();
    payload.close();
    QFile::remove(capture + "/payload.json");
    if (later)
        bytes.replace("Week 12", "Week 13");
    const auto write = [](const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    write(capture + "/payload.json", bytes);
    write(capture + "/assets/3458764512345678.png", later ? "later image" : "earlier image");
    write(capture + (later ? "/assets/added.png" : "/assets/dropped.png"), "only in one version");
}

Seed seed(const TempDir& dir, const QString& folder)
{
    Seed result;
    writeCapture(dir.file(folder + "/capture"), false);
    EXPECT_EQ(CaptureImporter().importCapture(dir.file(folder + "/capture"), dir.file(folder + "/out")).status,
              Status::imported());
    result.earlier = fileTree(dir.file(folder + "/out/" + kBundle));
    // The later version, as a plain import would write it.
    writeCapture(dir.file(folder + "/capture"), true);
    EXPECT_EQ(CaptureImporter().importCapture(dir.file(folder + "/capture"), dir.file(folder + "/reference")).status,
              Status::imported());
    result.later = fileTree(dir.file(folder + "/reference/" + kBundle));
    EXPECT_NE(result.earlier, result.later);
    return result;
}

void playFileSystem(RenameSeam& seam, FileSystem system, const QString& out)
{
    if (system == FileSystem::withoutExchange)
        seam.withoutFlags();
    else
        seam.lowerLayer(out);
}

const char* nameOf(FileSystem system) { return system == FileSystem::overlay ? "overlay" : "without exchange"; }

class CaptureReplace : public ::testing::TestWithParam<FileSystem> {};

} // namespace

TEST_P(CaptureReplace, AReimportReplacesTheBundleWhole)
{
    TempDir dir;
    const Seed s = seed(dir, "a");
    RenameSeam seam;
    playFileSystem(seam, GetParam(), dir.file("a/out"));
    const CaptureImportResult result = CaptureImporter().importCapture(dir.file("a/capture"), dir.file("a/out"));
    EXPECT_EQ(result.status, Status::imported()) << result.status.failure.toStdString();
    EXPECT_EQ(fileTree(dir.file("a/out/" + kBundle)), s.later);
    EXPECT_EQ(entries(dir.file("a/out")), QStringList{kBundle});
}

// A kill between the two renames of the replace without exchange leaves the
// earlier bundle aside and none in its place; a kill while the earlier bundle
// is removed in place leaves part of it beside the whole new one.
TEST(CaptureReplaceRepair, TheNextImportPutsBackOrFinishesWhatAKillLeft)
{
    TempDir dir;
    const Seed s = seed(dir, "a");
    const QString bundle = dir.file("a/out/" + kBundle);

    ASSERT_TRUE(QDir().rename(bundle, bundle + ".replaced"));
    finishInterruptedReplace(bundle);
    EXPECT_EQ(fileTree(bundle), s.earlier);
    EXPECT_EQ(entries(dir.file("a/out")), QStringList{kBundle});

    copyFolderTree(dir.file("a/reference/" + kBundle), bundle + ".incoming");
    ASSERT_TRUE(QFile::remove(bundle + "/board.json"));
    ASSERT_TRUE(QDir(bundle + "/raw").removeRecursively());
    finishInterruptedReplace(bundle);
    EXPECT_EQ(fileTree(bundle), s.later);
    EXPECT_EQ(entries(dir.file("a/out")), QStringList{kBundle});

    // Both aside: the whole new one wins, and the earlier one goes.
    copyFolderTree(bundle, bundle + ".replaced");
    ASSERT_TRUE(QDir().rename(bundle, bundle + ".incoming"));
    finishInterruptedReplace(bundle);
    EXPECT_EQ(fileTree(bundle), s.later);
    EXPECT_EQ(entries(dir.file("a/out")), QStringList{kBundle});
}

TEST(CaptureReplaceChild, ImportsUntilKilled)
{
    const QStringList task = childTask().split('|');
    if (task.value(0) != "replace")
        GTEST_SKIP() << "runs only as a child process";
    RenameSeam seam;
    playFileSystem(seam, task[2] == "overlay" ? FileSystem::overlay : FileSystem::withoutExchange, task[1] + "/out");
    seam.killAt(task[3].toInt(), task[4] == "after" ? RenameSeam::Kill::after : RenameSeam::Kill::before);
    const CaptureImportResult result = CaptureImporter().importCapture(task[1] + "/capture", task[1] + "/out");
    std::cout << "done " << result.status.failure.toStdString() << std::endl;
}

// The import in a child process killed just before and just after each of
// its renames; then the next import.
TEST_P(CaptureReplace, AKillAtAnyStepLeavesOneVersionWholeForTheNextImport)
{
    TempDir dir;
    const Seed s = seed(dir, "seed");
    int steps = 0;
    {
        // The same import, counted.
        ASSERT_EQ(QProcess::execute("cp", {"-a", dir.file("seed"), dir.file("count")}), 0);
        RenameSeam seam;
        playFileSystem(seam, GetParam(), dir.file("count/out"));
        ASSERT_EQ(CaptureImporter().importCapture(dir.file("count/capture"), dir.file("count/out")).status,
                  Status::imported());
        steps = seam.renames();
    }
    ASSERT_GT(steps, 3);
    int earlier = 0;
    int later = 0;
    for (int step = 1; step <= steps; ++step) {
        for (const char* when : {"before", "after"}) {
            SCOPED_TRACE(std::string(when) + " rename " + std::to_string(step));
            const QString folder = dir.file(QString("%1 %2").arg(step).arg(when));
            ASSERT_EQ(QProcess::execute("cp", {"-a", dir.file("seed"), folder}), 0);
            RenameSeam seam;
            playFileSystem(seam, GetParam(), folder + "/out");
            auto child = startChild("CaptureReplaceChild.ImportsUntilKilled",
                                    QString("replace|%1|%2|%3|%4")
                                        .arg(folder, GetParam() == FileSystem::overlay ? "overlay" : "plain")
                                        .arg(step)
                                        .arg(when));
            ASSERT_TRUE(child->waitForFinished(30000));
            const QByteArray output = child->readAll();
            ASSERT_TRUE(child->exitStatus() == QProcess::CrashExit && !output.contains("done")) << output.toStdString();

            // What the next import finds first.
            const QString bundle = folder + "/out/" + kBundle;
            finishInterruptedReplace(bundle);
            const FileTree found = fileTree(bundle);
            EXPECT_TRUE(found == s.earlier || found == s.later) << "neither version whole";
            earlier += found == s.earlier;
            later += found == s.later;

            const CaptureImportResult result = CaptureImporter().importCapture(folder + "/capture", folder + "/out");
            EXPECT_EQ(result.status, Status::imported()) << result.status.failure.toStdString();
            EXPECT_EQ(fileTree(bundle), s.later);
            EXPECT_EQ(entries(folder + "/out"), QStringList{kBundle});
        }
    }
    // Kills landed on both sides of the switch.
    EXPECT_GT(earlier, 0);
    EXPECT_GT(later, 0);
    std::cout << "[ kill    ] " << nameOf(GetParam()) << ": " << 2 * steps << " kills, " << earlier
              << " left the earlier bundle, " << later << " the later one" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CaptureReplace,
                         ::testing::Values(FileSystem::withoutExchange, FileSystem::overlay),
                         [](const ::testing::TestParamInfo<FileSystem>& info) {
                             return info.param == FileSystem::overlay ? "Overlay" : "WithoutExchange";
                         });
