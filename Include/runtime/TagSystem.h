// Engine sub-system 4: the table that names the 32 tag bits. EngineCore's
// constructor builds it with every bit named "Tag_<i>"; the game's start-up
// description then names its tags ("Untagged", "Player", "Enemy", ...) and the
// table is read-only afterwards. It lives in the runtime because EngineCore makes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "foundation/OString.h"
#include "runtime/Tags.h"

namespace Quorvane {

class TagSystem {
public:
    static constexpr uint32_t kTagCount = 32;

    TagSystem();
    ~TagSystem() = default;
    TagSystem(const TagSystem&) = delete;
    TagSystem& operator=(const TagSystem&) = delete;

    // Names bits 0..count-1 from the list (null entries, and the bits past it,
    // "Tag_<i>"). The strings are copied.
    void SetNames(const char* const* names, size_t count);

    // The bit of the tag with that name (names compare by hash); 0 when no tag has it.
    Tags GetTag(const OString& name) const;
    // The name of one tag bit; null when the value is not a single tag bit.
    const OString* GetTagName(Tags tag) const;
    // Ordered by bit value, so a walk visits the tags in table order.
    const std::map<Tags, OString>& GetTagMap() const { return mTags; }

private:
    std::map<Tags, OString> mTags;
};

} // namespace Quorvane
