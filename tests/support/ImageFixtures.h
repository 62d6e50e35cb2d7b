#pragma once
// The small picture files of tests/fixtures/images: each format whole, and
// cut short ("-cut"), among them a PNG whose header declares 37.7 million
// pixels (16384 × 2304, one bit each, so that it compresses to a few KB).
#include <QByteArray>
#include <QFile>
#include <QString>

namespace zuvo::test {

inline QString imageFixturePath(const QString& name) { return QStringLiteral(ZUVO_FIXTURES "/images/") + name; }

inline QByteArray imageFixture(const QString& name)
{
    QFile file(imageFixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zuvo::test
