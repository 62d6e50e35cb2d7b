#pragma once
// Version 1.0.0 of the library store, as a store written at that version holds it.
#include "core/Library/SQLite/StoreSchema.h"

namespace zuvo::SchemaV1 {

inline constexpr int storeVersion = 1;
inline constexpr const char* versionIdentifier = "1.0.0";

const VersionedSchema& schema();

} // namespace zuvo::SchemaV1
