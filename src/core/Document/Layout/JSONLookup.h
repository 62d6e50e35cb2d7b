#pragma once
// Member lookup for the layout's hot paths: a binary search over an object's
// sorted keys with an inlined UTF-16 comparison, the same order the object keeps.
#include "core/Model/JSONValue.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace zuvo {

inline std::u16string_view keyView(const QString& key)
{
    return {reinterpret_cast<const char16_t*>(key.constData()), static_cast<std::size_t>(key.size())};
}

inline const JSONValue* lookupMember(const JSONObject& object, std::u16string_view key)
{
    const std::vector<JSONObject::Member>& members = object.members();
    const JSONObject::Member* first = members.data();
    const JSONObject::Member* last = first + members.size();
    const auto found = std::lower_bound(first, last, key, [](const JSONObject::Member& member, std::u16string_view k) {
        return keyView(member.first) < k;
    });
    return found != last && keyView(found->first) == key ? &found->second : nullptr;
}

inline const JSONValue* lookupMember(const JSONValue& value, std::u16string_view key)
{
    const JSONObject* object = value.asObject();
    return object ? lookupMember(*object, key) : nullptr;
}

// A member that is a JSON number.
inline std::optional<double> numberMember(const JSONValue& value, std::u16string_view key)
{
    const JSONValue* member = lookupMember(value, key);
    return member ? member->asNumber() : std::nullopt;
}

} // namespace zuvo
