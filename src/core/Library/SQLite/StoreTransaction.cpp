#include "core/Library/SQLite/StoreTransaction.h"

#include <sqlite3.h>

namespace zuvo {

static constexpr const char* kSavepoint = "zuvo_write";

StoreTransaction::StoreTransaction(SQLite::Database& db)
    : db_(db), outermost_(sqlite3_get_autocommit(db.getHandle()) != 0)
{
    // IMMEDIATE takes the write lock now, so a busy store fails here and not
    // half-way through the writes.
    db_.exec(outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT zuvo_write");
}

StoreTransaction::~StoreTransaction()
{
    if (!finished_)
        rollback();
}

void StoreTransaction::commit()
{
    finished_ = true;
    try {
        if (outermost_)
            db_.exec("COMMIT");
        else
            db_.exec(std::string("RELEASE ") + kSavepoint);
    } catch (...) {
        rollback();
        throw;
    }
}

void StoreTransaction::rollback() noexcept
{
    finished_ = true;
    if (outermost_) {
        // SQLite may have rolled back by itself already (for example after an
        // I/O error); ROLLBACK then fails harmlessly.
        if (sqlite3_get_autocommit(db_.getHandle()) == 0)
            db_.tryExec("ROLLBACK");
        return;
    }
    if (sqlite3_get_autocommit(db_.getHandle()) == 0) {
        db_.tryExec((std::string("ROLLBACK TO ") + kSavepoint).c_str());
        db_.tryExec((std::string("RELEASE ") + kSavepoint).c_str());
    }
}

} // namespace zuvo
