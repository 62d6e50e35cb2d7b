#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>

namespace zuvo::test {

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    // QTemporaryDir removes through QString names, which cannot name a file
    // whose name is not UTF-8: those, and the folders holding them, would stay.
    // Its own removal goes first (it makes read-only folders writable), the
    // native names take what is left.
    const std::string native = QFile::encodeName(dir_.path()).toStdString();
    dir_.remove();
    std::error_code ignored;
    std::filesystem::remove_all(native, ignored);
}

QString TempDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
    return path;
}

QByteArray TempDir::read(const QString& relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace zuvo::test
