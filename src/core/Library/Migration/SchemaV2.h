#pragma once
// Version 2.0.0 of the library store, as a store written at that version holds it.
#include "core/Library/SQLite/StoreSchema.h"

namespace zuvo::SchemaV2 {

inline constexpr int storeVersion = 2;
inline constexpr const char* versionIdentifier = "2.0.0";

const VersionedSchema& schema();

} // namespace zuvo::SchemaV2
