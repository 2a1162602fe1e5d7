// Steps the skill and camera behaviours share: sending a message, the sheet
// reads, starting a skill sprite, the world placement through a parent, and the
// id lists of objects inside a skill's trigger. Internal to the player folder.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector4.h"
#include "objects/GameObject.h"

namespace Quorvane {

class SpriteRenderer;
class Transform;

namespace SkillSupport {

// A message to one object (nothing for null, or without a behaviour system).
template <typename... Args>
void Send(GameObject* target, const char* name, Args&&... args) {
    if (!target) return;
    if (BehaviourSystem* behaviours = BehaviourSystem::GetLinked())
        behaviours->SendMessage(target, name, std::forward<Args>(args)...);
}

// The same message to every direct child object of parent, in the order of its
// transform's child list (grandchildren are not addressed).
template <typename... Args>
void SendToChildren(GameObject* parent, const char* name, const Args&... args) {
    if (!parent) return;
    // A handler may re-parent or destroy: walk a copy of the list.
    const AutoArray<Transform*> children = parent->GetTransform().GetAllChild();
    for (Transform* child : children)
        if (child) Send(child->GetOwner(), name, args...);
}

// Opens the sheet and reads each key into its field, 0 for a key the sheet lacks.
// False, and nothing changed, when no sheet of that name is registered.
struct SheetKey {
    const char* mpKey;
    float* mpField;
};
bool ReadSheet(const char* sheet, std::initializer_list<SheetKey> keys);

// The first sprite renderer of the object (null for none or a null object).
SpriteRenderer* FirstSprite(GameObject* object);

// Stop, first sheet from its start, secondsPerFrame, play.
void PlayFirstSheet(SpriteRenderer& sprite, float secondsPerFrame);

// The parent's world matrix times v, or v for a root.
Math::Vector4 ThroughParent(const Transform& transform, const Math::Vector4& v);

// The only object tagged "Player", or null when there are none or several.
GameObject* SinglePlayer();

// The live object of the current scene with that id: null when gone or marked
// for removal.
GameObject* FindLive(uint64_t id);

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
        if (GameObject* object = FindLive(ids[i])) {
            hit(object);
            ++i;
        } else {
            ids.FastRemove(i);
        }
    }
}

} // namespace SkillSupport
} // namespace Quorvane
