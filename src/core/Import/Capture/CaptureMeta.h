#pragma once
// The metadata of a capture folder ("meta.json"), as the capture import reads it.
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace zuvo {

struct CaptureMeta {
    QString contentId;
    QString title;
    std::optional<QString> team;
    std::optional<QString> parentId;
    std::optional<QString> createdAt;      // copied as text, never parsed
    std::optional<QString> lastModifiedAt; // copied as text, never parsed

    bool operator==(const CaptureMeta&) const = default;

    // "contentId" and "title" must be strings; the others strings, null or
    // missing (null counts as missing). Other keys are ignored. Throws
    // DecodingError, naming the key at fault.
    static CaptureMeta decode(QByteArrayView json);
};

} // namespace zuvo
