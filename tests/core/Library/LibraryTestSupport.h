#pragma once
// Helpers of the library tests: entry builders, a fixed clock, a board store
// kept in memory and a repository that fails on request.
#include "core/Library/LibraryRepository.h"
#include "core/Library/SQLite/StoreError.h"
#include "core/Model/Files/BoardStore.h"
#include "core/Model/Files/FileError.h"
#include "core/Model/Files/LibraryError.h"
#include "core/Model/Files/UUIDText.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads must
// stay in the global namespace beside the Qt types.
inline void PrintTo(const QUuid& id, std::ostream* os) { *os << id.toString().toStdString(); }
inline void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString(Qt::ISODateWithMs).toStdString(); }

namespace zuvo::test {

inline QDateTime at(qint64 seconds)
{
    // Counts from a fixed base in UTC, so results do not depend on the machine's time zone: at(5)
    // is 1'700'000'005'000 ms.
    return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + seconds * 1000, Qt::UTC);
}

// A deterministic UUID from a small number.
inline QUuid uuid(int n) { return QUuid(0x10000000u + uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

inline BoardEntry boardEntry(int n, QString title, qint64 created = 0)
{
    BoardEntry e;
    e.id = uuid(n);
    e.title = std::move(title);
    e.createdAt = at(created);
    e.modifiedAt = at(created);
    return e;
}

// A clock that moves on by one second each time it is read.
struct SteppingClock {
    // Shared, so copies of the clock, such as one stored in a std::function, go on counting
    // together. The first reading is at(0).
    std::shared_ptr<qint64> seconds = std::make_shared<qint64>(0);
    QDateTime operator()() const { return at((*seconds)++); }
};

struct FakeBundle {
    QString title;
    // When false, exists() denies the bundle although its entry is still in the map.
    bool hasBoardJSON = true;
    std::set<QString> assets;
};

// A bundle folder offered for import or backup.
struct FakeFolder {
    std::optional<QString> title; // none: no readable board.json
    std::set<QString> assets;
};

class FakeBoardStore final : public BoardStore {
public:
    std::map<QUuid, FakeBundle> bundles;
    std::map<QString, FakeFolder> folders;
    // Operations named here throw a FileError.
    std::set<QString> failing;
    // Retitles to these titles fail.
    std::set<QString> failingTitles;
    // Names in the order they were attempted, including those that then failed.
    std::vector<QString> calls;

    QString bundlePath(const QUuid& id) const override { return "/fake/" + uuidText(id) + ".zuvo"; }
    bool exists(const QUuid& id) const override
    {
        const auto it = bundles.find(id);
        return it != bundles.end() && it->second.hasBoardJSON;
    }
    void create(const QUuid& id, const QString& title) override
    {
        step("create");
        bundles[id] = {title, true, {}};
    }
    // An unreadable folder is refused before step(), so it leaves no entry in calls. Unlike
    // copyAssets, this takes ".part" files along too.
    QString importBundle(const QString& folder, const QUuid& id) override
    {
        const auto it = folders.find(folder);
        if (it == folders.end() || !it->second.title)
            throw LibraryError::notABoardBundle(folder.section('/', -1));
        step("importBundle");
        bundles[id] = {*it->second.title, true, it->second.assets};
        return *it->second.title;
    }
    // Goes through retitle, so one call records "duplicate" and then "retitle". If the retitle
    // fails, the copy stays under newID with the source's title.
    void duplicate(const QUuid& source, const QUuid& newID, const QString& title) override
    {
        step("duplicate");
        bundles[newID] = bundles.at(source);
        retitle(newID, title);
    }
    void retitle(const QUuid& id, const QString& title) override
    {
        step("retitle");
        // Checked after step(), so the refused retitle is still recorded. This lets one title fail
        // while others succeed.
        if (failingTitles.count(title))
            throw FileError(bundlePath(id), "Could not write");
        bundles.at(id).title = title;
    }
    void copyAssets(const QString& folder, const QUuid& id) override
    {
        step("copyAssets");
        for (const auto& name : folders.at(folder).assets)
            if (!name.endsWith(".part"))
                bundles.at(id).assets.insert(name);
    }
    void deleteBundle(const QUuid& id) override
    {
        step("deleteBundle");
        bundles.erase(id);
    }

private:
    // Must run before the caller touches the maps: the name is recorded first, then the failure is
    // thrown, so a failed operation leaves its bundle unchanged.
    void step(const QString& name)
    {
        calls.push_back(name);
        if (failing.count(name))
            throw FileError("/fake", name + " failed");
    }
};

// Passes everything to a real repository, but the operations named in failing
// throw a StoreError instead (before touching the store).
class FailingRepository final : public LibraryRepository {
public:
    // The inner repository is shared, so a test can keep its own handle and look at the real rows
    // while this wrapper fails. It must not be null.
    explicit FailingRepository(std::shared_ptr<LibraryRepository> inner) : inner_(std::move(inner)) {}
    std::set<QString> failing;

    std::vector<BoardEntry> boards() override
    {
        check("boards");
        return inner_->boards();
    }
    std::vector<SpaceEntry> spaces() override
    {
        check("spaces");
        return inner_->spaces();
    }
    void saveBoard(const BoardEntry& e) override
    {
        check("saveBoard");
        inner_->saveBoard(e);
    }
    void saveSpace(const SpaceEntry& e) override
    {
        check("saveSpace");
        inner_->saveSpace(e);
    }
    void deleteBoard(const QUuid& id) override
    {
        check("deleteBoard");
        inner_->deleteBoard(id);
    }
    void deleteSpace(const QUuid& id) override
    {
        check("deleteSpace");
        inner_->deleteSpace(id);
    }
    std::optional<BoardEntry> board(const QUuid& id) override
    {
        check("board");
        return inner_->board(id);
    }
    // Has no failure of its own. Calls that the body makes on this wrapper are still checked, so a
    // fault can be raised in the middle of the inner repository's transaction.
    void performTransaction(const std::function<void()>& body) override { inner_->performTransaction(body); }
    std::optional<QString> takeDamageReport() override { return inner_->takeDamageReport(); }

private:
    void check(const QString& name) const
    {
        if (failing.count(name))
            throw StoreError(name + " failed");
    }
    std::shared_ptr<LibraryRepository> inner_;
};

} // namespace zuvo::test
