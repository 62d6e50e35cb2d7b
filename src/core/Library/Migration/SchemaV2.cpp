/*
 * Describes the version 2 store as fixed data: Item as in version 1, with LibraryBoard and
 * LibrarySpace beside it. The migration compares it with its neighbours, and a version 2 store is
 * accepted only when its table and column names equal these.
 */
#include "core/Library/Migration/SchemaV2.h"

namespace zuvo::SchemaV2 {

// 1.0.0 -> 2.0.0: LibraryBoard and LibrarySpace were added.
const VersionedSchema& schema()
{
    using T = AttributeType;
    // The two flags after the type are optional and unique: id is required and unique, while
    // trashedAt may hold no value.
    static const VersionedSchema s{
        storeVersion,
        versionIdentifier,
        {
            {"Item",
             {
                 {"id", T::uuid, false, true},
                 {"title", T::text},
                 {"notes", T::text},
                 {"createdAt", T::date},
             }},
            {"LibraryBoard",
             {
                 {"id", T::uuid, false, true},
                 {"title", T::text},
                 {"createdAt", T::date},
                 {"modifiedAt", T::date},
                 {"lastOpenedAt", T::date, true},
                 {"isStarred", T::boolean},
                 {"trashedAt", T::date, true},
                 {"spaceID", T::uuid, true},
                 {"previousSpaceID", T::uuid, true},
             }},
            {"LibrarySpace",
             {
                 {"id", T::uuid, false, true},
                 {"name", T::text},
                 {"createdAt", T::date},
                 {"sortOrder", T::integer},
             }},
        },
    };
    return s;
}

} // namespace zuvo::SchemaV2
