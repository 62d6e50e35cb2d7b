#pragma once
// One write transaction on the store's connection. The outermost one is a
// BEGIN IMMEDIATE ... COMMIT; one opened inside another is a savepoint, so a
// failed inner write is undone alone and the outer one decides what is kept.
// Whatever is not committed is rolled back when the object goes away, and a
// COMMIT that fails is rolled back at once, so a failed write never stays
// pending for a later, unrelated commit to write.
#include <SQLiteCpp/Database.h>

namespace zuvo {

class StoreTransaction {
public:
    // Throws SQLite::Exception when the transaction cannot begin.
    explicit StoreTransaction(SQLite::Database& db);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // Throws SQLite::Exception; the transaction is then rolled back.
    void commit();

private:
    void rollback() noexcept;

    SQLite::Database& db_;
    bool outermost_;
    bool finished_ = false;
};

} // namespace zuvo
