#include "game/bosses/BossIntro.h"


#include "behaviours/BehaviourSystem.h"
#include "behaviours/GameBehaviourTable.h"
#include "behaviours/MetaData.h"

namespace Quorvane {

BossIntro::BossIntro() {}

BossIntro::BossIntro(const BossIntro& other) = default;

BossIntro::~BossIntro() = default;

std::string BossIntro::GetEditorName() const { return "BossIntro"; }

const char* BossIntro::GetBehaviourName() const { return "BossIntro"; }

Behaviour* BossIntro::Duplicate() const { return new BossIntro(*this); }

void BossIntro::Awake() {}
void BossIntro::Init() {}
void BossIntro::GameObjectDestroy() {}
void BossIntro::Update(float) {}
void BossIntro::OnCollisionEnter(const CollisionEvent&) {}
void BossIntro::OnCollisionStay(const CollisionEvent&) {}
void BossIntro::OnCollisionExit(const CollisionEvent&) {}
void BossIntro::OnTriggerEnter(GameObject*) {}
void BossIntro::OnTriggerStay(GameObject*) {}
void BossIntro::OnTriggerExit(GameObject*) {}

// Both overloads keep their own table, built on first use from the same (so far
// empty) field list.
TypeErasure::TypeEraseMetaData BossIntro::GetMetaData() const {
    static MetaData<BossIntro> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

TypeErasure::TypeEraseMetaData BossIntro::GetMetaData() {
    static MetaData<BossIntro> sFields{};
    static const TypeErasure::TypeEraseMetaData sHandle = TypeErasure::TypeEraseMetaData::Over(sFields);
    return sHandle;
}

void RegisterBossIntro() { BehaviourSystem::RegisterPrototype(new BossIntro()); }

} // namespace Quorvane

Quorvane::Behaviour* BossIntroClone() { return new Quorvane::BossIntro(); }
