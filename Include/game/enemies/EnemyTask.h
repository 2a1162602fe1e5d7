// The part the enemies' behaviour-tree tasks share: a task on the enemy's Blackboard
// that, at each start, takes the ids of its own object ("Self") and of the player
// ("Player") from the Blackboard, and reaches those objects by id whenever it uses
// them, so a player removed while the task runs is simply not found. Typed
// Blackboard shortcuts keep the tasks reading like their descriptions.
#pragma once

#include <cstdint>
#include <utility>

#include "behaviours/Blackboard.h"
#include "behaviours/NeuralTreeTask.h"
#include "foundation/OString.h"
#include "foundation/SharedPtr.h"
#include "foundation/Vector4.h"

namespace Quorvane {

class GameObject;

class EnemyTask : public NeuralTree::Task {
public:
    explicit EnemyTask(SharedPtr<NeuralTree::Blackboard> blackboard) : Task(std::move(blackboard)) {}

protected:
    // Takes "Self" and "Player" from the Blackboard.
    void ResolveObjects();
    // The objects of those ids in the current scene; null when gone or never known.
    GameObject* Self() const;
    GameObject* Player() const;

    bool GetBool(const char* key) const { return mpBlackboard->GetBool(OString(key)); }
    void SetBool(const char* key, bool value) const { mpBlackboard->SetBool(OString(key), value); }
    float GetFloat(const char* key) const { return mpBlackboard->GetFloat(OString(key)); }
    void SetFloat(const char* key, float value) const { mpBlackboard->SetFloat(OString(key), value); }
    Math::Vector4 GetVector(const char* key) const { return mpBlackboard->GetVector(OString(key)); }
    void SetVector(const char* key, const Math::Vector4& value) const { mpBlackboard->SetVector(OString(key), value); }

private:
    uint64_t mnSelfID = NeuralTree::Blackboard::kNoObject;
    uint64_t mnPlayerID = NeuralTree::Blackboard::kNoObject;
};

} // namespace Quorvane
