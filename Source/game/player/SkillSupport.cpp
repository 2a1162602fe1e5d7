#include "SkillSupport.h"

#include "objects/SceneSystem.h"

namespace Quorvane::SkillSupport {

GameObject* SinglePlayer() {
    SceneSystem* scenes = GameAccess::Scenes();
    if (!scenes) return nullptr;
    const AutoArray<GameObject*>& players = scenes->FindGameObjectByTag(OString("Player"));
    return players.size() == 1 ? players[0] : nullptr;
}

bool Contains(const AutoArray<uint64_t>& ids, uint64_t id) {
    for (const uint64_t present : ids)
        if (present == id) return true;
    return false;
}

bool FastRemoveId(AutoArray<uint64_t>& ids, uint64_t id) {
    for (uint64_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != id) continue;
        ids.FastRemove(i);
        return true;
    }
    return false;
}

} // namespace Quorvane::SkillSupport
