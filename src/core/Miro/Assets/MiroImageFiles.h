#pragma once
// The formats around Miro images: the metadata request for a chunk of ids, its
// JSON answer, where a record keeps the original file's URL and extension, the
// file name of a saved image, and which images a folder already holds.
#include "core/Miro/Transport/MiroService.h"
#include "core/Model/JSONValue.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zuvo {

using MiroMetadata = std::map<QString, JSONValue>; // resource id -> record (an object)

// https://<service>/api/v1/boards/<board id, one encoded segment>/resources/batch/meta
// with "ids=<id>" per id, every id fully percent-encoded. None when no URL forms.
std::optional<QUrl> miroMetadataURL(const MiroService& service, const QString& boardID,
                                    const std::vector<QString>& ids);
// Never fails: unreadable input gives an empty map.
MiroMetadata parseMiroMetadata(const QByteArray& body);
// The record's "files"."original" when it is a text forming a URL.
std::optional<QUrl> miroOriginalURL(const JSONValue* record);
// The record's "meta"."extension" when it is a text.
std::optional<QString> miroRecordExtension(const JSONValue* record);
// "<id>.<ext>": the record's extension, else the content type's subtype;
// lower case, letters and digits only, at most five, "jpeg" as "jpg", else "bin"
// (also for "part", the suffix of an unfinished download).
QString miroImageFileName(const QString& resourceID, const std::optional<QString>& extension,
                          const std::optional<QString>& contentType);
// Resource ids become file names only when plain: letters, digits, "_" and "-",
// 1 to 128 characters.
bool isPlainResourceID(const QString& resourceID);
// The names without their last extension of a folder's entries, ".part" files
// left out; a missing or unreadable folder gives the empty set.
std::set<QString> existingMiroImageIDs(const QString& folder);
// A page of the Miro web application: the service host, path "/app" or "/app/...".
bool isMiroAppURL(const MiroService& service, const QUrl& url);

} // namespace zuvo
