#pragma once
// Generated library rows and bundle folders for the library benchmarks: titles
// from a small word list (with accents), spread dates, some opened and starred.
#include "core/Library/BoardEntry.h"

#include <QUuid>

namespace zuvo {

class FileBoardStore;

// Row n of a generated catalogue, with a fresh id; never trashed.
BoardEntry benchBoardEntry(int n);

// The board's bundle folder, holding a minimal board.json unless `withBoardJSON` is false.
void writeBenchBundle(const FileBoardStore& store, const QUuid& id, bool withBoardJSON = true);

} // namespace zuvo
