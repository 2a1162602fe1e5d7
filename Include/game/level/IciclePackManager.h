// The icicles hanging from one parent object, slid into place in two packs. Init
// splits the children: the first, third, fifth... go to pack B, the others to pack
// A. Each "ExecuteMechanic" sets the next waiting pack (A, then B) moving: in every
// fixed step it slides vertically by mfMoveEndDistance / mfMoveDuration x dt, until
// its counter reaches mfMoveDuration; then each of its icicles is told "Crashable".
// A duration of 0 or less slides the whole distance in one step. The cave vines send
// "ExecuteMechanic" to the object named "IciclePack" when they burst. The
// BehaviourSystem owns every instance; it is registered, stored in scene files and
// cloned under its class name "IciclePackManager".
#pragma once

#include "behaviours/GameBehaviour.h"
#include "foundation/AutoArray.h"

namespace Quorvane {

class IciclePackManager : public GameBehaviour<IciclePackManager, eMessageHandlers::With> {
public:
    static constexpr const char kBehaviourName[] = "IciclePackManager";

    // The defaults below and the handler.
    IciclePackManager();

    static MetaData<IciclePackManager> ReflectedFields();

    // Flags and counters cleared; the children split into the two packs, in the
    // order of the child list.
    void Init() override;
    // dt: the fixed step, seconds. Each moving pack slides one step.
    void FixedUpdate(float dt) override;

    // ---- handler ----
    // Starts pack A, else pack B, when it is neither moving nor done; else nothing.
    void ExecuteMechanic();

    // World units one fixed step of dt seconds slides a pack: the whole distance
    // when the duration is 0 or less.
    float StepFor(float dt) const;
    const AutoArray<GameObject*>& GetPackA() const { return maPackA; }
    const AutoArray<GameObject*>& GetPackB() const { return maPackB; }
    bool IsMovingA() const { return mbMovingA; }
    bool IsDoneA() const { return mbDoneA; }
    bool IsMovingB() const { return mbMovingB; }
    bool IsDoneB() const { return mbDoneB; }

    // Reflected, in their stored order.
    // World units a pack travels; positive is up.
    float mfMoveEndDistance = 0.0f;
    // Seconds a pack travels.
    float mfMoveDuration = 1.0f;
    // Seconds packs A and B have travelled; set to 0 by Init.
    float mfCounter1 = 0.0f;
    float mfCounter2 = 0.0f;

private:
    // One step of a moving pack: its icicles slid, then, once its counter reaches
    // the duration, the pack done and its icicles crashable.
    void StepPack(AutoArray<GameObject*>& pack, float& counter, bool& moving, bool& done, float dt, float step);
    static void Slide(GameObject* icicle, float step);

    // The icicles, children of the own object; not owned.
    AutoArray<GameObject*> maPackA;
    AutoArray<GameObject*> maPackB;
    bool mbMovingA = false;
    bool mbDoneA = false;
    bool mbMovingB = false;
    bool mbDoneB = false;
};

} // namespace Quorvane

// Exported under its plain name: a default IciclePackManager made with new; the caller owns it.
extern "C" Quorvane::Behaviour* IciclePackManagerClone();
