/*
 * Small helpers shared by the enemy code: they go from a blackboard key to an object and from an
 * object to its controller and blackboard, and they wrap direction, shader, raycast and trigger
 * checks. They keep no state. A missing object, component or system comes back as null or false,
 * so callers test the final result instead of each step on the way.
 */
#include "game/enemies/EnemyAccess.h"

#include "behaviours/AiController.h"
#include "game/GameAccess.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "physics/Collider.h"
#include "physics/CollisionEvent.h"
#include "physics/CollisionSystem.h"

namespace Quorvane {

GameObject* EnemyAccess::FindFromBoard(NeuralTree::Blackboard& board, const char* key) {
    return GameAccess::FindByID(board.GetObject(OString(key)));
}

AiController* EnemyAccess::Controller(const GameObject* object) {
    return object ? object->GetComponent<AiController>() : nullptr;
}

NeuralTree::Blackboard* EnemyAccess::Board(const GameObject* object) {
    AiController* controller = Controller(object);
    return controller ? controller->GetBlackboard().get() : nullptr;
}

Math::Vector4 EnemyAccess::Position(const GameObject& object) { return object.GetTransform().GetGlobalPosition(); }

bool EnemyAccess::UnitBetween(const Math::Vector4& from, const Math::Vector4& to, Math::Vector4& out) {
    Math::Vector4 difference = to - from;
    const float fLengthSqr = difference.MagnitudeSqr();
    // Written as a negated comparison so that a NaN length is refused together with zero. On
    // false, out keeps its old value.
    if (!(fLengthSqr > 0.0f)) return false;
    out = difference.Normalise();
    return true;
}

void EnemyAccess::UseDefaultShader(GameObject& object) {
    SpriteRenderer* sprite = GameAccess::FirstSprite(&object);
    const ShaderSystem* shaders = GameAccess::Shaders();
    Shader* shader = shaders ? shaders->GetShader("Default Shader") : nullptr;
    // If either the sprite or the shader is missing, the object keeps the shader it has.
    if (sprite && shader) sprite->SetShader(shader);
}

bool EnemyAccess::Ray(const Math::Vector4& direction, const Math::Vector4& origin, float length, eColLayer layer,
                      bool skipGlobal, CollisionEvent& hit) {
    const CollisionSystem* collisions = GameAccess::Collisions();
    // Without a collision system the ray counts as a miss and hit is left as the caller passed it.
    return collisions && collisions->RaycastFirstHit(direction, origin, &hit, length, layer, skipGlobal);
}

bool EnemyAccess::FirstColliderIsTrigger(const GameObject* object) {
    const Collider* collider = object ? object->GetComponent<Collider>() : nullptr;
    return collider && collider->IsTrigger();
}

} // namespace Quorvane
