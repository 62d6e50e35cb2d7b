/*
 * Implements arrays and objects as null-or-shared pointers to vectors, with a variant value on top
 * that may hold either, so values nest. Reads go through values() or members(), which stand in a
 * static empty vector when there is no storage. Writes first go through mutableValues() or
 * mutableMembers(), which detach from other owners. Lookup in objects relies on the strict key
 * order that the constructor sets up and set() and remove() keep. Equality and hash() work on
 * content, not on which storage is shared.
 */
#include "core/Model/JSONValue.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace zuvo {

namespace {

// Lives until the program ends, so the reference values() returns for an array without storage
// stays usable and an empty array needs no allocation.
const std::vector<JSONValue>& emptyValues()
{
    static const std::vector<JSONValue> empty;
    return empty;
}

const std::vector<JSONObject::Member>& emptyMembers()
{
    static const std::vector<JSONObject::Member> empty;
    return empty;
}

// Compares a member with a bare key for std::lower_bound; it must order keys exactly as the
// constructor's sort does, or lookups would miss members.
bool keyLess(const JSONObject::Member& m, const QString& key) { return m.first < key; }

// The result depends on the order of calls, because the old seed is shifted into each step;
// unsigned wraparound is intended.
void hashCombine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

// ---- JSONArray

JSONArray::JSONArray(std::initializer_list<JSONValue> values) : JSONArray(std::vector<JSONValue>(values)) {}

JSONArray::JSONArray(std::vector<JSONValue> values)
{
    if (!values.empty())
        storage_ = std::make_shared<const std::vector<JSONValue>>(std::move(values));
}

std::size_t JSONArray::size() const { return storage_ ? storage_->size() : 0; }
// Unchecked: i must be below size().
const JSONValue& JSONArray::operator[](std::size_t i) const { return values()[i]; }
const JSONValue* JSONArray::begin() const { return values().data(); }
const JSONValue* JSONArray::end() const { return values().data() + size(); }
const std::vector<JSONValue>& JSONArray::values() const { return storage_ ? *storage_ : emptyValues(); }

// Gives the vector to write to. With a copy b of array a, the use count is 2, so a.append() first
// moves a to its own vector and b keeps the old one. Only the outer vector is duplicated; nested
// arrays and objects inside it stay shared until they are written themselves.
std::vector<JSONValue>& JSONArray::mutableValues()
{
    if (!storage_)
        storage_ = std::make_shared<const std::vector<JSONValue>>();
    else if (storage_.use_count() > 1)
        storage_ = std::make_shared<const std::vector<JSONValue>>(*storage_);
    // The storage is now owned by this array alone.
    return const_cast<std::vector<JSONValue>&>(*storage_);
}

void JSONArray::append(JSONValue value) { mutableValues().push_back(std::move(value)); }

// An index past the end throws std::out_of_range, unlike operator[] and remove().
void JSONArray::set(std::size_t i, JSONValue value) { mutableValues().at(i) = std::move(value); }

// The index must be below size(); erase does not check it.
void JSONArray::remove(std::size_t i)
{
    auto& v = mutableValues();
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

// Compares contents, so an array emptied by remove() equals one that never had storage.
bool JSONArray::operator==(const JSONArray& other) const { return values() == other.values(); }

// ---- JSONObject

JSONObject::JSONObject(std::initializer_list<Member> members) : JSONObject(std::vector<Member>(members)) {}

JSONObject::JSONObject(std::vector<Member> members)
{
    if (members.empty())
        return;
    // Readers of sorted files hand members over in order: keep them as they are.
    const bool ascending = std::adjacent_find(members.begin(), members.end(),
                                              [](const Member& a, const Member& b) { return !(a.first < b.first); })
                           == members.end();
    // Strictly ascending also means no key repeats, since the search above stops at equal
    // neighbours too; such a list needs neither sorting nor merging.
    if (ascending) {
        storage_ = std::make_shared<const std::vector<Member>>(std::move(members));
        return;
    }
    // Sort indexes, not members: sorting the variant-holding pairs in place trips
    // a false maybe-uninitialized warning of g++ 12.
    std::vector<std::size_t> order(members.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stability keeps equal keys in their given order, which the merge below needs for the last
    // one to win. Keys b, a, b give the order 1, 0, 2; the result is a, then b with the value of
    // index 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return members[a].first < members[b].first; });
    // Keep the last of each run of equal keys.
    std::vector<Member> unique;
    unique.reserve(members.size());
    for (std::size_t i : order) {
        if (!unique.empty() && unique.back().first == members[i].first)
            unique.back().second = std::move(members[i].second);
        else
            unique.push_back(std::move(members[i]));
    }
    storage_ = std::make_shared<const std::vector<Member>>(std::move(unique));
}

std::size_t JSONObject::size() const { return storage_ ? storage_->size() : 0; }
const JSONObject::Member* JSONObject::begin() const { return members().data(); }
const JSONObject::Member* JSONObject::end() const { return members().data() + size(); }
const std::vector<JSONObject::Member>& JSONObject::members() const { return storage_ ? *storage_ : emptyMembers(); }

// The pointer leads into the storage, so a later write to this object may invalidate it.
const JSONValue* JSONObject::find(const QString& key) const
{
    const auto& m = members();
    auto it = std::lower_bound(m.begin(), m.end(), key, keyLess);
    if (it == m.end() || it->first != key)
        return nullptr;
    return &it->second;
}

std::vector<JSONObject::Member>& JSONObject::mutableMembers()
{
    if (!storage_)
        storage_ = std::make_shared<const std::vector<Member>>();
    else if (storage_.use_count() > 1)
        storage_ = std::make_shared<const std::vector<Member>>(*storage_);
    return const_cast<std::vector<Member>&>(*storage_);
}

void JSONObject::set(const QString& key, JSONValue value)
{
    // Detach before searching: an iterator found earlier would point into the storage being left
    // behind.
    auto& m = mutableMembers();
    auto it = std::lower_bound(m.begin(), m.end(), key, keyLess);
    if (it != m.end() && it->first == key) {
        it->second = std::move(value);
        return;
    }
    // Rebuild rather than vector::insert: the rotate inside insert trips a false
    // maybe-uninitialized warning of g++ 12 for variants holding QString.
    std::vector<Member> grown;
    grown.reserve(m.size() + 1);
    // The new member goes in at the lower bound, between the smaller and the larger keys, which
    // keeps the order without a new sort.
    std::move(m.begin(), it, std::back_inserter(grown));
    grown.emplace_back(key, std::move(value));
    std::move(it, m.end(), std::back_inserter(grown));
    m = std::move(grown);
}

bool JSONObject::remove(const QString& key)
{
    // Checked before detaching, so that a missing key does not copy shared storage for nothing.
    if (!contains(key))
        return false;
    auto& m = mutableMembers();
    auto it = std::lower_bound(m.begin(), m.end(), key, keyLess);
    m.erase(it);
    return true;
}

bool JSONObject::operator==(const JSONObject& other) const { return members() == other.members(); }

// ---- JSONValue

std::optional<bool> JSONValue::asBool() const
{
    if (auto* b = std::get_if<bool>(&value_))
        return *b;
    return std::nullopt;
}

std::optional<double> JSONValue::asNumber() const
{
    if (auto* d = std::get_if<double>(&value_))
        return *d;
    return std::nullopt;
}

const QString* JSONValue::asString() const { return std::get_if<QString>(&value_); }
const JSONArray* JSONValue::asArray() const { return std::get_if<JSONArray>(&value_); }
const JSONObject* JSONValue::asObject() const { return std::get_if<JSONObject>(&value_); }

const JSONValue* JSONValue::member(const QString& key) const
{
    const JSONObject* o = asObject();
    return o ? o->find(key) : nullptr;
}

bool JSONValue::operator==(const JSONValue& other) const { return value_ == other.value_; }

// Must agree with operator==: equal values need equal hashes, whatever storage they use.
std::size_t JSONValue::hash() const
{
    // Starting from the case index sets apart payloads that look alike: false starts from 1, the
    // number 0 from 2. Null is just its index, 0.
    std::size_t seed = value_.index();
    switch (kind()) {
    case Kind::Null:
        break;
    case Kind::Bool:
        hashCombine(seed, *asBool() ? 1 : 0);
        break;
    case Kind::Number: {
        double d = *asNumber();
        if (d == 0)
            d = 0; // -0 hashes as 0
        hashCombine(seed, std::hash<double>()(d));
        break;
    }
    case Kind::String:
        hashCombine(seed, qHash(*asString()));
        break;
    case Kind::Array:
        // Combined in sequence, as the order of elements counts in equality.
        for (const auto& v : *asArray())
            hashCombine(seed, v.hash());
        break;
    case Kind::Object: {
        // Order-independent by construction (members are sorted), but combine
        // commutatively anyway so the rule does not depend on the storage.
        std::size_t acc = 0;
        for (const auto& [k, v] : *asObject()) {
            // Key and value are mixed into one hash before the sum, so exchanging the values of
            // two keys normally changes the result.
            std::size_t h = qHash(k);
            hashCombine(h, v.hash());
            acc += h;
        }
        hashCombine(seed, acc);
        break;
    }
    }
    return seed;
}

} // namespace zuvo
