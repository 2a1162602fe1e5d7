// The worm's three moves along a track, one code with their differences as data:
// the shadow sweeping across (WormFinalShowdown::ShadowState, on "WormShadow"), the
// worm sliding out of the ground to where its charge starts (PeekState) and the
// charge across the floor (ChargeState). Each begins turned its way (placed at the
// start or left to its first update), may wait in its entering phase, runs from
// start to end over its duration, leaves and ends; the Move says which collider,
// sprite, sound and animation each phase sets. Held by value by the showdown.
#pragma once

#include "game/bosses/WormFinalShowdownInternalState.h"

namespace Quorvane {

struct WormFinalShowdownMoveState : WormFinalShowdownInternalState {
    // The scale a phase gives the target's first collider (see NarrowCollider).
    enum class eCollider { Kept, Narrow, Wide };
    // What the entering phase waits for before its steps: nothing, a target, or a
    // sprite whose animation (the beginning's) has ended.
    enum class eEnterAfter { Nothing, Target, Animation };
    // A one-shot on the target's first AudioSource; no file: none.
    struct Sound {
        const char* mpFile = nullptr;
        float mfVolume = 0.0f;
    };
    struct Move {
        // ---- Begin (nothing without a target) ----
        bool mbPlacedAtStart;     // otherwise left to the first update
        bool mbMakesYPositive;    // FaceTravel's argument
        eCollider meBeginCollider;
        bool mbShowsSprite;       // the sprite on at Begin and off at End
        Sound mBeginSound;
        const char* mpBeginAnimation; // null: none
        // ---- Enter ----
        eEnterAfter meEnterAfter;
        const char* mpEnterAnimation; // null: none
        eCollider meEnterCollider;
        Sound mEnterSound;
        // ---- Update: seconds into the move, kept at the duration or not ----
        bool mbClampsTimer;
        // ---- Exit (a step needs a target; with none the phase is done at once) ----
        eCollider meExitCollider;
        bool mbExitsToStart;
        // ---- End ----
        const char* mpEndAnimation; // null: none
        eCollider meEndCollider;
    };

    static const Move kShadow;
    static const Move kPeek;
    static const Move kCharge;

    explicit WormFinalShowdownMoveState(const Move& move) : mpMove(&move) {}

    void Begin() override;
    bool Enter(float dt) override;
    bool Update(float dt) override;
    bool Exit(float dt) override;
    void End() override;

    const Move& GetMove() const { return *mpMove; }

private:
    void SetCollider(eCollider collider) const;
    void Play(const Sound& sound) const;
    void Animate(const char* animation) const;

    const Move* mpMove;
};

// The three moves under the names the showdown and its tests use.
struct WormFinalShowdownShadowState : WormFinalShowdownMoveState {
    WormFinalShowdownShadowState() : WormFinalShowdownMoveState(kShadow) {}
};
struct WormFinalShowdownPeekState : WormFinalShowdownMoveState {
    WormFinalShowdownPeekState() : WormFinalShowdownMoveState(kPeek) {}
};
struct WormFinalShowdownChargeState : WormFinalShowdownMoveState {
    WormFinalShowdownChargeState() : WormFinalShowdownMoveState(kCharge) {}
};

} // namespace Quorvane
