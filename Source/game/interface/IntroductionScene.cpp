#include "game/interface/IntroductionScene.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

IntroductionScene::IntroductionScene() {}

IntroductionScene::IntroductionScene(const IntroductionScene& other) = default;

IntroductionScene::~IntroductionScene() = default;

std::string IntroductionScene::GetEditorName() const { return "IntroductionScene"; }

const char* IntroductionScene::GetBehaviourName() const { return "IntroductionScene"; }

Behaviour* IntroductionScene::Duplicate() const { return new IntroductionScene(*this); }

void IntroductionScene::Awake() {}
void IntroductionScene::Init() {}
void IntroductionScene::Update(float) {}
void IntroductionScene::OnCollisionEnter(const CollisionEvent&) {}
void IntroductionScene::OnCollisionStay(const CollisionEvent&) {}
void IntroductionScene::OnCollisionExit(const CollisionEvent&) {}
void IntroductionScene::OnTriggerEnter(GameObject*) {}
void IntroductionScene::OnTriggerStay(GameObject*) {}
void IntroductionScene::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData IntroductionScene::GetMetaData() const {
    static MetaData<IntroductionScene> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData IntroductionScene::GetMetaData() {
    static MetaData<IntroductionScene> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterIntroductionScene() { BehaviourSystem::RegisterPrototype(new IntroductionScene()); }

} // namespace Quorvane

Quorvane::Behaviour* IntroductionSceneClone() { return new Quorvane::IntroductionScene(); }
