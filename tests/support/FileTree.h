#pragma once
// Whole folders as tests compare them, and files written plainly (no syncs
// to the disk, so large seeds are quick).
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <map>
#include <stdexcept>

namespace zuvo::test {

// Every file below a folder, hidden ones included, by relative path, with its bytes.
using FileTree = std::map<QString, QByteArray>;

inline FileTree fileTree(const QString& folder)
{
    FileTree tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        tree[QDir(folder).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable";
    }
    return tree;
}

// Writes the file, with every missing folder above it. Throws when it cannot.
inline void writePlainFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("a test file could not be written");
}

} // namespace zuvo::test
