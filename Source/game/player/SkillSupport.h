// What only the skill and camera behaviours share: the one player a skill pushes
// back, and the id lists of the objects inside a skill's trigger. Everything else
// they reach through GameAccess. Internal to the player folder.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/AutoArray.h"
#include "game/GameAccess.h"
#include "objects/GameObject.h"

namespace Quorvane::SkillSupport {

// The only object tagged "Player", or null when there are none or several.
GameObject* SinglePlayer();

// Reads a skill sheet ("Force_Skills.qdata", "Form_Skills.qdata") as
// GameAccess::ReadSheet does, but a key the sheet does not hold (a missing or empty
// file) takes the skill's own value, the one the committed sheet holds, after one
// line per sheet and run naming the file and what was missing. False, and nothing
// changed, when no sheet of that name is registered.
bool ReadSkillSheet(const char* sheet, std::initializer_list<GameAccess::SheetKey> keys);
// One value of a skill sheet, read as above.
float SkillValue(const char* sheet, const char* key);

bool Contains(const AutoArray<uint64_t>& ids, uint64_t id);
// Removes the id (the last entry takes its place); true when it was there.
bool FastRemoveId(AutoArray<uint64_t>& ids, uint64_t id);

// Calls hit(object) for every live recorded object in list order and drops the
// ids whose objects are gone (the last entry takes the place, and that index is
// looked at again).
template <typename Hit>
void HitRecorded(AutoArray<uint64_t>& ids, Hit&& hit) {
    uint64_t i = 0;
    while (i < ids.size()) {
        if (GameObject* object = GameAccess::FindLive(ids[i])) {
            hit(object);
            ++i;
        } else {
            ids.FastRemove(i);
        }
    }
}

} // namespace Quorvane::SkillSupport
