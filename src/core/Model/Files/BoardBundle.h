#pragma once
// The only writers of a bundle folder's board.json, raw and assets members.
#include "core/Model/Board.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <map>

namespace zuvo {

// The members of a bundle folder.
inline constexpr QLatin1String kBoardFileName("board.json");
inline constexpr QLatin1String kRawFolderName("raw");
inline constexpr QLatin1String kAssetsFolderName("assets");

using BundleFiles = std::map<QString, QByteArray>; // file name -> bytes

// Writes a complete bundle into the folder (created with its parents).
// Throws FileError or EncodingError.
void writeBoardBundle(const Board& board, const BundleFiles& raw, const BundleFiles& assets,
                      const QString& bundleFolder);
// Writes the files into the named subfolder of the bundle (always created).
void writeBundleFolder(const BundleFiles& files, const QString& name, const QString& bundleFolder);
// Atomically replaces the bundle's board.json; the bundle folder must exist.
void writeBoardJSON(const Board& board, const QString& bundleFolder);

} // namespace zuvo
