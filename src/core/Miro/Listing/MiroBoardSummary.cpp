/*
 * Turns an account listing into a flat list of board summaries, and writes and reads those
 * summaries as JSON. parseListing finds the user's id and hands each team to parseTeam, which
 * first maps space ids to names and then fills the summaries of the team's boards with its help.
 * The listing is read leniently, with unfit entries skipped or given defaults, while fromJSON is
 * strict about the form toJSON writes and throws DecodingError. Ids pass through listingID before
 * they are compared, since the listing may write them in several forms.
 */
#include "core/Miro/Listing/MiroBoardSummary.h"

#include "core/Import/Payload/LenientJSON.h"
#include "core/Model/JSON/CodingError.h"
#include "core/Model/JSON/JSONReader.h"

#include <QHash>

#include <map>

namespace zuvo {

namespace {

std::optional<QString> text(const JSONValue* value) { return lenient::optionalString(value); }

void putOptional(JSONObject& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object.set(QLatin1String(key), *value);
}

// Once the kind test has passed, callers dereference the matching pointer, such as asString(),
// without a check. The returned reference points into object, which must outlive it.
const JSONValue& required(const JSONObject& object, const char* key, bool (JSONValue::*isKind)() const)
{
    const JSONValue* value = object.find(QLatin1String(key));
    if (!value)
        throw DecodingError(DecodingError::Kind::keyNotFound, QLatin1String(key),
                            QStringLiteral("No value for key \"%1\".").arg(QLatin1String(key)));
    if (!(value->*isKind)())
        throw DecodingError(DecodingError::Kind::typeMismatch, QLatin1String(key),
                            QStringLiteral("The value for key \"%1\" has the wrong type.").arg(QLatin1String(key)));
    return *value;
}

std::optional<QString> optionalMember(const JSONObject& object, const char* key)
{
    const JSONValue* value = object.find(QLatin1String(key));
    // Missing and null both mean none; any other value that is not a text throws instead of being
    // dropped.
    if (!value || value->isNull())
        return std::nullopt;
    if (!value->isString())
        throw DecodingError(DecodingError::Kind::typeMismatch, QLatin1String(key),
                            QStringLiteral("The value for key \"%1\" has the wrong type.").arg(QLatin1String(key)));
    return *value->asString();
}

} // namespace

// The number 7, the text "7" and the object {"id": 7} all give "7". Nested objects are followed
// down until an id or nothing usable is found.
std::optional<QString> listingID(const JSONValue* value)
{
    if (!value)
        return std::nullopt;
    if (const QString* s = value->asString())
        return *s;
    if (value->isNumber()) {
        // Numbers beyond the signed 64-bit range name no id.
        if (const auto integer = lenient::integer(value))
            return QString::number(*integer);
        return std::nullopt;
    }
    if (value->isObject())
        return listingID(value->member(QStringLiteral("id")));
    return std::nullopt;
}

std::vector<MiroBoardSummary> MiroBoardSummary::parseListing(QByteArrayView listing)
{
    // Whatever parseJSON throws goes to the caller; without a "teams" array the list is empty.
    // Boards keep the listing's order, and one listed under two teams appears twice.
    const JSONValue root = parseJSON(listing);
    const std::optional<QString> userID = listingID(root.member(QStringLiteral("userID")));
    std::vector<MiroBoardSummary> summaries;
    if (const JSONArray* teams = lenient::array(root.member(QStringLiteral("teams")))) {
        for (const JSONValue& team : *teams) {
            std::vector<MiroBoardSummary> found = parseTeam(team, userID);
            summaries.insert(summaries.end(), std::make_move_iterator(found.begin()),
                             std::make_move_iterator(found.end()));
        }
    }
    return summaries;
}

std::vector<MiroBoardSummary> MiroBoardSummary::parseTeam(const JSONValue& team, const std::optional<QString>& userID)
{
    const QString teamName = text(team.member(QStringLiteral("name"))).value_or(QStringLiteral("Team"));

    // Built before the boards are read, as they name their space by id: a space {"id": 5, "title":
    // "Plans"} is kept under "5" and found by a board whose spaceID is 5 or "5".
    std::map<QString, QString> spaces;
    if (const JSONArray* entries = lenient::array(team.member(QStringLiteral("spaces")))) {
        for (const JSONValue& entry : *entries) {
            if (!entry.isObject())
                continue;
            const std::optional<QString> id = listingID(entry.member(QStringLiteral("id")));
            if (!id)
                continue;
            std::optional<QString> name = text(entry.member(QStringLiteral("title")));
            if (!name)
                name = text(entry.member(QStringLiteral("name")));
            if (name)
                spaces[*id] = *name;
            else
                spaces.erase(*id); // a nameless later entry takes the name away
        }
    }

    std::vector<MiroBoardSummary> summaries;
    const JSONArray* boards = lenient::array(team.member(QStringLiteral("boards")));
    if (!boards)
        return summaries;
    for (const JSONValue& board : *boards) {
        if (!board.isObject())
            continue;
        // contentId becomes the summary's id, so a board without it is skipped.
        const QString* contentID = lenient::string(board.member(QStringLiteral("contentId")));
        if (!contentID)
            continue;
        MiroBoardSummary summary;
        summary.id = *contentID;
        // spaceID and spaceName are set together or not at all: a board in an unlisted or nameless
        // space gets neither.
        if (const std::optional<QString> space = listingID(board.member(QStringLiteral("spaceID")))) {
            if (const auto found = spaces.find(*space); found != spaces.end()) {
                summary.spaceID = *space;
                summary.spaceName = found->second;
            }
        }
        summary.title = text(board.member(QStringLiteral("title"))).value_or(QStringLiteral("Untitled"));
        const JSONValue* owner = board.member(QStringLiteral("owner"));
        summary.ownerName = text(lenient::member(owner, QStringLiteral("name")));
        summary.createdAt = text(board.member(QStringLiteral("createdAt")));
        summary.lastModifiedAt = text(board.member(QStringLiteral("lastModifiedAt")));
        summary.teamName = teamName;
        // Without this test a missing userID would equal a missing owner id, as two empty
        // optionals compare equal, and such boards would count as the user's own. Having modified
        // a board last is enough to make it theirs.
        if (userID) {
            summary.isMine = listingID(owner) == userID
                             || listingID(board.member(QStringLiteral("lastModifiedBy"))) == userID;
        }
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

// Compares dates as texts, which follows time order only when they share one format and time zone.
// An undated board counts as the empty text and sorts after dated ones; equal dates fall back to
// the id in ascending order.
bool MiroBoardSummary::newestFirst(const MiroBoardSummary& a, const MiroBoardSummary& b)
{
    // References, not copies: sorting calls this n log n times.
    static const QString undated;
    const QString& da = a.lastModifiedAt ? *a.lastModifiedAt : undated;
    const QString& db = b.lastModifiedAt ? *b.lastModifiedAt : undated;
    if (da != db)
        return da > db;
    return a.id < b.id;
}

// Optional fields that are none get no key at all, which optionalMember reads back as none.
JSONValue MiroBoardSummary::toJSON() const
{
    JSONObject object;
    object.set(QStringLiteral("id"), id);
    object.set(QStringLiteral("title"), title);
    object.set(QStringLiteral("teamName"), teamName);
    putOptional(object, "spaceID", spaceID);
    putOptional(object, "spaceName", spaceName);
    putOptional(object, "ownerName", ownerName);
    putOptional(object, "createdAt", createdAt);
    putOptional(object, "lastModifiedAt", lastModifiedAt);
    object.set(QStringLiteral("isMine"), isMine);
    return object;
}

// The first missing or mistyped member throws, so a half-filled summary is never returned; keys
// not asked for here are ignored.
MiroBoardSummary MiroBoardSummary::fromJSON(const JSONValue& value)
{
    const JSONObject* object = value.asObject();
    if (!object)
        throw DecodingError(DecodingError::Kind::typeMismatch, QString(), QStringLiteral("Expected an object."));
    MiroBoardSummary summary;
    summary.id = *required(*object, "id", &JSONValue::isString).asString();
    summary.title = *required(*object, "title", &JSONValue::isString).asString();
    summary.teamName = *required(*object, "teamName", &JSONValue::isString).asString();
    summary.isMine = *required(*object, "isMine", &JSONValue::isBool).asBool();
    summary.spaceID = optionalMember(*object, "spaceID");
    summary.spaceName = optionalMember(*object, "spaceName");
    summary.ownerName = optionalMember(*object, "ownerName");
    summary.createdAt = optionalMember(*object, "createdAt");
    summary.lastModifiedAt = optionalMember(*object, "lastModifiedAt");
    return summary;
}

} // namespace zuvo

std::size_t std::hash<zuvo::MiroBoardSummary>::operator()(const zuvo::MiroBoardSummary& s) const noexcept
{
    // The + 1 keeps a text whose hash is 0 apart from none.
    const auto optional = [](const std::optional<QString>& v) { return v ? qHash(*v) + 1 : 0; };
    std::size_t seed = qHashMulti(0, s.id, s.title, s.teamName, s.isMine);
    // Each step takes the result so far as its seed, so the position of a field matters: one text
    // as spaceName or as ownerName leads to different hashes in general.
    for (const auto* field : {&s.spaceID, &s.spaceName, &s.ownerName, &s.createdAt, &s.lastModifiedAt})
        seed = qHashMulti(seed, optional(*field));
    return seed;
}
