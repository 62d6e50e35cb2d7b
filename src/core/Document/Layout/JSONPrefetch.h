#pragma once
// Prefetching for member lookups in JSON objects (see Prefetch.h): the lookup
// the layout build uses for small objects, and the warming steps that request,
// ahead of it, the lines it reads.
#include "core/Document/Layout/JSONLookup.h"
#include "core/Document/Layout/Prefetch.h"
#include "core/Model/JSONValue.h"

#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

namespace zuvo::prefetch {

// Objects up to this size are searched by a scan that reads only keys of the
// wanted length, so that warming can request exactly those keys beforehand.
inline constexpr std::size_t smallObject = 16;

// The member of an object by key, as JSONObject::find answers (keys are unique).
inline const JSONValue* findMember(const JSONObject& object, std::u16string_view key)
{
    const std::vector<JSONObject::Member>& members = object.members();
    if (members.size() > smallObject)
        return lookupMember(object, key);
    for (const JSONObject::Member& member : members)
        if (static_cast<std::size_t>(member.first.size()) == key.size() && keyView(member.first) == key)
            return &member.second;
    return nullptr;
}

// The three dependent steps of warming findMember on a small object: its member
// list, then its members, then the keys of the wanted lengths.
inline void members(const JSONObject& object) { line(&object.members()); }
inline void memberBlock(const JSONObject& object)
{
    const std::vector<JSONObject::Member>& list = object.members();
    if (list.size() <= smallObject)
        block(list.data(), list.size() * sizeof(JSONObject::Member));
}
inline void keys(const JSONObject& object, std::size_t length, std::size_t otherLength = 0)
{
    const std::vector<JSONObject::Member>& list = object.members();
    if (list.size() > smallObject)
        return;
    for (const JSONObject::Member& member : list) {
        const auto size = static_cast<std::size_t>(member.first.size());
        if (size == length || size == otherLength)
            line(member.first.constData());
    }
}

} // namespace zuvo::prefetch
