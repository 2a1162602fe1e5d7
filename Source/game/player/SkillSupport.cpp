#include "SkillSupport.h"

#include "graphics/SpriteRenderer.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/Scene.h"
#include "objects/SceneSystem.h"
#include "objects/Transform.h"
#include "objects/eObjFlag.h"
#include "runtime/EngineCore.h"

namespace Quorvane::SkillSupport {

bool ReadSheet(const char* sheet, std::initializer_list<SheetKey> keys) {
    DatabaseSystem* database = EngineCore::GetInstance()->GetSystem<DatabaseSystem>();
    if (!database || !database->OpenData(OString(sheet))) return false;
    const DataSheet* data = database->GetDatabase(OString(sheet));
    if (!data) return false;
    for (const SheetKey& key : keys) *key.mpField = data->GetElement<float>(OString(key.mpKey));
    return true;
}

SpriteRenderer* FirstSprite(GameObject* object) { return object ? object->GetComponent<SpriteRenderer>() : nullptr; }

void PlayFirstSheet(SpriteRenderer& sprite, float secondsPerFrame) {
    sprite.Stop();
    sprite.SetAnimation(0u);
    sprite.SetSpeed(secondsPerFrame);
    sprite.Play();
}

Math::Vector4 ThroughParent(const Transform& transform, const Math::Vector4& v) {
    return transform.GetParent() ? transform.GetParent()->GetTransformMatrix() * v : v;
}

GameObject* SinglePlayer() {
    SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
    if (!scenes) return nullptr;
    const AutoArray<GameObject*>& players = scenes->FindGameObjectByTag(OString("Player"));
    return players.size() == 1 ? players[0] : nullptr;
}

GameObject* FindLive(uint64_t id) {
    const SceneSystem* scenes = EngineCore::GetInstance()->GetSystem<SceneSystem>();
    const Scene* scene = scenes ? scenes->GetCurrentScenePtr() : nullptr;
    GameObject* object = scene ? scene->FindGameObject(id) : nullptr;
    return object && !(object->GetFlags() & eObjFlag_Remove) ? object : nullptr;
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
