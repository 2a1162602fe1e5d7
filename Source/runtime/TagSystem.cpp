#include "runtime/TagSystem.h"

#include <string>

namespace Quorvane {

TagSystem::TagSystem() {
    // Literal-backed: the fixed names cost no allocation.
    const OString namedTags[] = {
        OString("Untagged"),          OString("Respawn"),           OString("Finish"),
        OString("Player"),            OString("Enemy"),             OString("Skill"),
        OString("Form_Slam_Rock"),    OString("Interactable"),      OString("BlastInteractable"),
        OString("FlameInteractable"), OString("PillarStopper"),     OString("CaveProjectile"),
        OString("WormChargeInteractable"), OString("WormBoss"),
    };
    constexpr uint32_t named = sizeof(namedTags) / sizeof(namedTags[0]);
    for (uint32_t index = 0; index < kTagCount; ++index) {
        const Tags value = static_cast<Tags>(1u << index);
        if (index < named) {
            mTags.emplace(value, namedTags[index]);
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
