/*
 * Runs one behaviour tree for a game object and keeps the blackboard that the tree works on. A new
 * controller starts with an empty placeholder tree and shares that tree's blackboard, so both see
 * the same values. Saving covers the component and the blackboard but not the tree.
 */
#include "behaviours/AiController.h"

#include "foundation/OString.h"
#include "objects/ComponentDonor.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

SharedPtr<NeuralTree::BehaviourTree> MakePlaceholderTree() {
    return CreateShared<NeuralTree::BehaviourTree>(OString("Generic AI Tree"));
}

} // namespace

AiController::AiController() : mpTree(MakePlaceholderTree()) { mpBlackboard = mpTree->GetBlackboard(); }

// The copy gets a placeholder tree, not the source's, and its own copy of the blackboard, so later
// writes on one side don't show on the other. The base is default-built, so no component state
// carries over.
AiController::AiController(const AiController& other) : Component(), mpTree(MakePlaceholderTree()) {
    mpBlackboard = other.mpBlackboard ? CreateShared<NeuralTree::Blackboard>(*other.mpBlackboard)
                                      : CreateShared<NeuralTree::Blackboard>();
    mpTree->SetBlackboard(mpBlackboard);
}

// Unlike copy construction, this shares the tree and the blackboard with the source.
AiController& AiController::operator=(const AiController& other) {
    Component::operator=(other);
    mnLastStatus = other.mnLastStatus;
    mbLocked = other.mbLocked;
    mpBlackboard = other.mpBlackboard;
    mpTree = other.mpTree;
    return *this;
}

AiController::~AiController() = default;

AiController* AiController::Duplicate() const {
    ComponentDonor<AiController>* donor = ComponentDonor<AiController>::GetDonor();
    if (!donor) return nullptr;
    AiController* copy = donor->GetComponentPool().Emplace(*this);
    copy->SetActive(true);
    return copy;
}

void AiController::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("AI Controller");
    Component::Serialise(serial);
    // The reader always expects a blackboard, so a missing one is written as an empty one.
    if (mpBlackboard)
        mpBlackboard->Serialise(serial);
    else
        NeuralTree::Blackboard().Serialise(serial);
    serial.InsertEndBlock("AI Controller");
}

void AiController::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    if (!mpBlackboard) {
        mpBlackboard = CreateShared<NeuralTree::Blackboard>();
        if (mpTree) mpTree->SetBlackboard(mpBlackboard);
    }
    // Saved entries merge into the board: names already present are overwritten, others stay.
    mpBlackboard->Unserialise(serial);
    serial.ConsumeEndBlock();
}

void AiController::Update(float dt) {
    // Returning early leaves the last status as it was.
    if (!mpTree || !mpTree->HasRoot() || mbLocked) return;
    mnLastStatus = mpTree->Update(dt);
}

void AiController::SetTree(const SharedPtr<NeuralTree::BehaviourTree>& tree) { mpTree = tree; }

SharedPtr<NeuralTree::Node> AiController::GetTreeAsPtr() const { return SharedPtr<NeuralTree::Node>(mpTree); }

void AiController::ClearTree() { mpTree.reset(); }

} // namespace Quorvane
