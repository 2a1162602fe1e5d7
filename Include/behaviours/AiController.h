// The component that gives a game object a behaviour tree: it holds the object's
// tree and blackboard and ticks the tree once a frame unless locked. The object's
// AI behaviour builds the tree in its Awake; until then the controller holds a
// placeholder tree without a root and does nothing. The AISystem owns every
// controller in its pool; the tree and blackboard are shared pointers.
#pragma once

#include <cstdint>
#include <string>

#include "behaviours/BehaviourTree.h"
#include "behaviours/Blackboard.h"
#include "behaviours/NeuralTreeNode.h"
#include "behaviours/NeuralTreeStatus.h"
#include "foundation/SharedPtr.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class AiController : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::AiController);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::AiController);
    static constexpr bool kMatchRealType = false;

    // A new id, flags 0, no owner, status None, unlocked; a new "Generic AI Tree"
    // (no root) whose blackboard is also the controller's.
    AiController();
    // The same defaults, then a new blackboard holding a copy of the source's
    // entries, given to both the controller and its new tree. The source's tree is
    // neither shared nor copied.
    AiController(const AiController& other);
    // Copies id, flags, owner, status and the lock; shares (does not copy) the
    // source's blackboard and tree.
    AiController& operator=(const AiController& other);
    ~AiController() override;

    static const char* GetCompileName() { return "AI Controller"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "AI Controller"; }
    void Awake() override {}
    void Init() override {}
    void EditorUI() override {}
    // A copy in the AISystem's pool, active unless marked for removal; the caller
    // attaches it. Null when that system does not exist.
    AiController* Duplicate() const override;
    // The "AI Controller" block: the common values, then on the same value line
    // the blackboard's entries (pointers are not saved). The tree is not saved:
    // its behaviour rebuilds it.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;

    // Ticks the tree when there is one with a root and the controller is not
    // locked, and keeps the result; otherwise nothing. dt in seconds.
    void Update(float dt);

    // Shares the given tree, releasing the one held before; the blackboard is not
    // changed (the caller gives the tree the blackboard it wants).
    void SetTree(const SharedPtr<NeuralTree::BehaviourTree>& tree);
    SharedPtr<NeuralTree::BehaviourTree>& GetTreeAsRef() { return mpTree; }
    // The tree as a node (empty when none is held).
    SharedPtr<NeuralTree::Node> GetTreeAsPtr() const;
    SharedPtr<NeuralTree::Blackboard>& GetBlackboard() { return mpBlackboard; }
    // Releases the tree: the controller then holds none and is not ticked.
    void ClearTree();
    void SetLocked(bool locked) { mbLocked = locked; }
    bool GetLock() const { return mbLocked; }
    // The result of the last tick; None (-1) before the first.
    NeuralTree::eStatus GetStatus() const { return mnLastStatus; }

private:
    NeuralTree::eStatus mnLastStatus = NeuralTree::eStatus::None;
    SharedPtr<NeuralTree::Blackboard> mpBlackboard;
    SharedPtr<NeuralTree::BehaviourTree> mpTree;
    bool mbLocked = false;
};

} // namespace Quorvane
