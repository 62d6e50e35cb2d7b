/*
 * Describes the version 1 store, a single Item table, as data built once on first use; a store of
 * that version is recognised by these exact names.
 */
#include "core/Library/Migration/SchemaV1.h"

namespace zuvo::SchemaV1 {

const VersionedSchema& schema()
{
    using T = AttributeType;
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
        },
    };
    return s;
}

} // namespace zuvo::SchemaV1
