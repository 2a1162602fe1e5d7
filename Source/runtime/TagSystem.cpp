/*
 * Gives each single-bit tag one name and looks it up both ways, by value through the map and by
 * name through a scan of it.
 */
#include "runtime/TagSystem.h"

#include <string>

namespace Quorvane {

TagSystem::TagSystem() { SetNames(nullptr, 0); }

void TagSystem::SetNames(const char* const* names, size_t count) {
    mTags.clear();
    for (uint32_t index = 0; index < kTagCount; ++index) {
        // Index 3 gives the value 8, named Tag_3 when the table is null, too short or has a null
        // entry there.
        const Tags value = static_cast<Tags>(1u << index);
        if (names && index < count && names[index]) {
            mTags.emplace(value, OString(names[index]));
        } else {
            const std::string name = "Tag_" + std::to_string(index);
            mTags.emplace(value, OString(name.c_str()));
        }
    }
}

Tags TagSystem::GetTag(const OString& name) const {
    for (const auto& [value, tagName] : mTags) {
        if (tagName == name)
            return value;
    }
    return eTag_None;
}

const OString* TagSystem::GetTagName(Tags tag) const {
    const auto found = mTags.find(tag);
    return found == mTags.end() ? nullptr : &found->second;
}

} // namespace Quorvane
