#pragma once
// Version 3.0.0 of the library store, as a store written at that version holds it.
#include "core/Library/SQLite/StoreSchema.h"

namespace zuvo::SchemaV3 {

inline constexpr int storeVersion = 3;
inline constexpr const char* versionIdentifier = "3.0.0";

const VersionedSchema& schema();

} // namespace zuvo::SchemaV3
