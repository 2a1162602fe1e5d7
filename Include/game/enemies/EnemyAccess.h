// What only the enemies' behaviours and behaviour-tree tasks share: objects by
// Blackboard key, an object's controller and Blackboard, unit vectors that refuse
// a zero length, the default shader, and the downward and sight rays. Everything
// else they reach through GameAccess. Static functions only; owns nothing.
#pragma once

#include "behaviours/Blackboard.h"
#include "foundation/Vector4.h"
#include "physics/eColLayer.h"

namespace Quorvane {

class AiController;
class CollisionEvent;
class GameObject;

class EnemyAccess {
public:
    // The object whose id the Blackboard holds under the key; null when none.
    static GameObject* FindFromBoard(NeuralTree::Blackboard& board, const char* key);
    // The object's first AiController and its Blackboard; null when either is missing.
    static AiController* Controller(const GameObject* object);
    static NeuralTree::Blackboard* Board(const GameObject* object);

    // The object's global position (w = 1).
    static Math::Vector4 Position(const GameObject& object);
    // (to - from) over its length taken over all four lanes; false (and out left
    // alone) when the two points coincide, so that no NaN comes out.
    static bool UnitBetween(const Math::Vector4& from, const Math::Vector4& to, Math::Vector4& out);

    // The shader "Default Shader" on the object's first sprite, when both exist.
    static void UseDefaultShader(GameObject& object);

    // The nearest hit of a ray; true when something was hit.
    static bool Ray(const Math::Vector4& direction, const Math::Vector4& origin, float length, eColLayer layer,
                    bool skipGlobal, CollisionEvent& hit);
    // Whether the first collider of the object hit is a trigger.
    static bool FirstColliderIsTrigger(const GameObject* object);
};

} // namespace Quorvane
