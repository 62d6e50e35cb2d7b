#pragma once
// Photographs for the canvas benchmarks: a noisy gradient encoded as JPEG,
// and a bundle folder holding one file of it for every image item of a board.
#include "core/Model/Board.h"
#include "core/Model/Files/AssetStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <unistd.h>

namespace zuvo::bench {

inline QByteArray photoJPEG(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 99;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525 + 1013904223;
            const int noise = int(seed >> 27);
            line[x] = qRgb((x * 255 / width + noise) & 0xFF, (y * 255 / height + noise) & 0xFF, (90 + noise) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    writer.write(image);
    return bytes;
}

// `count` photographs of 400 × 400 points piled almost on one spot, each
// two points right of and one below the one before.
inline Board photoPile(int count)
{
    Board board;
    for (int i = 0; i < count; ++i) {
        BoardItem item;
        item.id = i + 1;
        item.miroID = QStringLiteral("p%1").arg(i);
        item.kind = ItemKind::image;
        item.position = ItemPosition::canvas(i * 2.0, i * 1.0);
        item.size = ItemSize{400, 400};
        item.image = ImageResource{QStringLiteral("photo%1").arg(i), {}, {}, {}, {}};
        board.items.push_back(item);
    }
    return board;
}

// One picture file in `assets` for every image item of the board, named after
// its resource and nothing else: hard links of one photograph, so files of
// their own that are decoded one by one. False when a file could not be written.
inline bool writePictureFiles(const Board& board, const QByteArray& photo, const QString& assets)
{
    QDir().mkpath(assets);
    const QString first = assets + QStringLiteral("/first.jpg");
    QFile out(first);
    if (!out.open(QIODevice::WriteOnly) || out.write(photo) != photo.size())
        return false;
    out.close();
    const QByteArray source = QFile::encodeName(first);
    bool written = true;
    for (const BoardItem& item : board.items) {
        if (!item.image)
            continue;
        const QString file = assets + '/' + item.image->resourceID + QStringLiteral(".jpg");
        if (::link(source.constData(), QFile::encodeName(file).constData()) != 0)
            written = false;
    }
    return QFile::remove(first) && written;
}

// A bundle folder in a temporary directory with the board's picture files.
struct PictureBundle {
    PictureBundle(const Board& board, const QByteArray& photo)
    {
        writePictureFiles(board, photo, dir.filePath(QStringLiteral("B.zuvo/assets")));
        path = dir.filePath(QStringLiteral("B.zuvo"));
    }
    AssetStore assets() const { return AssetStore(path + QStringLiteral("/assets")); }
    QTemporaryDir dir;
    QString path;
};

} // namespace zuvo::bench
