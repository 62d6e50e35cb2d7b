#pragma once
// One board of the signed-in Miro account as the listing gives it, the reading
// of the listing JSON, the newest-first order and the stored JSON form. Pure
// value code.
#include "core/Model/JSONValue.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

struct MiroBoardSummary {
    QString id;                     // the listing's contentId
    QString title;                  // "Untitled" when the listing gives none
    QString teamName;               // "Team" when the team has no name
    std::optional<QString> spaceID; // only when the own team's space list holds it
    std::optional<QString> spaceName;
    std::optional<QString> ownerName;
    std::optional<QString> createdAt;      // as listed, never parsed
    std::optional<QString> lastModifiedAt; // as listed; ordering compares the texts
    bool isMine = false;

    bool operator==(const MiroBoardSummary&) const = default;

    // Throws DecodingError when the bytes are not JSON; any JSON is read.
    static std::vector<MiroBoardSummary> parseListing(QByteArrayView listing);
    static std::vector<MiroBoardSummary> parseTeam(const JSONValue& team, const std::optional<QString>& userID);
    // True when a comes before b: later lastModifiedAt text first, then smaller id.
    static bool newestFirst(const MiroBoardSummary& a, const MiroBoardSummary& b);

    // The stored form: an object keyed by field name, optional fields only when present.
    JSONValue toJSON() const;
    // Throws DecodingError when id, title, teamName or isMine is missing or mistyped.
    static MiroBoardSummary fromJSON(const JSONValue& value);
};

// The id rule of the listing: a text as it is, a number cut towards zero (none
// beyond the signed 64-bit range), an object by its "id" member, else none.
std::optional<QString> listingID(const JSONValue* value);

} // namespace zuvo

template <> struct std::hash<zuvo::MiroBoardSummary> {
    std::size_t operator()(const zuvo::MiroBoardSummary& s) const noexcept;
};
