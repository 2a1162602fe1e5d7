/*
 * Runs a boss whose decisions are made by a behaviour tree, while this component keeps the facts
 * the tree needs on a shared blackboard. Awake builds the tree, Init finds the child objects and
 * writes the starting values, and Update refreshes distance, alert, wall, ground and cooldown
 * values. The traffic goes both ways: tasks write the wanted direction to "LookAt", which
 * FixedUpdate turns into a mirrored object, and send messages by name that land in the handlers
 * set up by the constructor.
 */
#include "game/bosses/BossAI.h"

#include "behaviours/AiController.h"
#include "behaviours/BehaviourSystem.h"
#include "game/GameBehaviourTable.h"
#include "behaviours/NeuralTreeBuilder.h"
#include "game/GameLayers.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/GameObject.h"
#include "physics/CollisionEvent.h"
#include "physics/RigidBody.h"

namespace Quorvane {

namespace {

constexpr const char* kBarParts[] = {"B_Health", "B_UI_BG", "B_Name", "B_Name_2"};
// Blackboard keys, which the tasks use too. UpdateCooldowns has the length 6 written out, so a new
// key needs a change there as well.
constexpr const char* kCooldowns[] = {"cdQuick", "cdHeavy", "cdFlurry", "cdBreath", "cdTornado", "cdFireball"};

} // namespace

// Messages find their handler by this text, so a key must match the string the sender uses, such
// as "SetAnim_Slash" in the tasks.
BossAI::BossAI() {
    mHandlers = {{"SetPlayerDeath", &BossAI::SetPlayerDeath}, {"SetAnim_Walk", &BossAI::SetAnim_Walk},
                 {"SetAnim_Slash", &BossAI::SetAnim_Slash},   {"SetAnim_Fire", &BossAI::SetAnim_Fire},
                 {"InitialLaunch", &BossAI::InitialLaunch},   {"PlayIntroAudio", &BossAI::PlayIntroAudio},
                 {"ShowUI", &BossAI::ShowUI}};
}

// The attack damage and knockback listed here are replaced in Init by the blackboard's values.
MetaData<BossAI> BossAI::ReflectedFields() {
    return {MakeReflectedField<BossAI>("CurrTaskTimer", &BossAI::CurrTaskTimer),
            MakeReflectedField<BossAI>("AttackCooldown", &BossAI::AttackCooldown),
            MakeReflectedField<BossAI>("AttackCooldownDelta", &BossAI::AttackCooldownDelta),
            MakeReflectedField<BossAI>("mfAttackDamage", &BossAI::mfAttackDamage),
            MakeReflectedField<BossAI>("mfAttackKnockback", &BossAI::mfAttackKnockback),
            MakeReflectedField<BossAI>("mfMoveSpeed", &BossAI::mfMoveSpeed),
            MakeReflectedField<BossAI>("mfDashMult", &BossAI::mfDashMult),
            MakeReflectedField<BossAI>("mfRangedRange", &BossAI::mfRangedRange),
            MakeReflectedField<BossAI>("mfMeleeRange", &BossAI::mfMeleeRange),
            MakeReflectedField<BossAI>("mbIsGrounded", &BossAI::mbIsGrounded),
            MakeReflectedField<BossAI>("mbFacingRight", &BossAI::mbFacingRight),
            MakeReflectedField<BossAI>("mbPlayerDied", &BossAI::mbPlayerDied),
            MakeReflectedField<BossAI>("LaunchPosX", &BossAI::LaunchPosX),
            MakeReflectedField<BossAI>("LaunchPosY", &BossAI::LaunchPosY)};
}

void BossAI::Awake() {
    AiController* controller = EnemyAccess::Controller(GetOwner());
    if (!controller) return;
    mpPlayer = mpSelf = mpWalk = mpSlash = mpFire = mpSlashBox = mpFireBox = mpSphere = nullptr;
    // The order of the branches is their priority. Death fails while the boss lives and Idle fails
    // once it is alert, which lets the selector move on to the attacks. An attack sequence starts
    // with an opening task that writes "CurrState"; Chase and FireDown are shared between
    // sequences and look at that state to tell which attack they belong to.
    NeuralTree::Builder(controller->GetBlackboard())
        .Root<NeuralTree::Selector>()
            .AddTask<Death>().End()
            .AddTask<Idle>().End()
            .AddHardLimiter(2).SetSequence()
                .AddTask<Tornado>().End()
                .AddTask<FireUp>().End()
                .AddTask<FireDown>(0.5f).End()
            .End().End()
            .AddSequence()
                .AddTask<Quick>().End()
                .AddTask<Chase>(4.0f).End()
                .AddTask<SlashUp>(1.0f).End()
                .AddTask<SlashDown>(4.0f).End()
            .End()
            .AddRandomSelector()
                .AddSequence()
                    .AddTask<Breath>().End()
                    .AddTask<Chase>(3.0f).End()
                    .AddTask<FireUp>().End()
                    .AddTask<FireDown>(0.5f).End()
                .End()
                .AddSequence()
                    .AddTask<Fireball>().End()
                    .AddTask<SlashUp>(1.0f).End()
                    .AddTask<SlashDown>(1.0f).End()
                .End()
            .End()
            .AddRandomSelector()
                .AddSequence()
                    .AddTask<Heavy>().End()
                    .AddTask<Chase>(3.0f).End()
                    .AddTask<SlashUp>(2.0f).End()
                    .AddTask<SlashDown>(2.0f).End()
                .End()
                .AddSequence()
                    .AddTask<Flurry>().End()
                    .AddRepeater(3)
                        .AddTask<SlashDown>(1.0f).End()
                    .End()
                .End()
            .End()
        .Build(OString("Boss AI Tree"), *controller);
}

void BossAI::Init() {
    GameObject* self = GetOwner();
    NeuralTree::Blackboard* board = EnemyAccess::Board(self);
    if (!board) return;
    mpSelf = self;
    mpPlayer = GameAccess::Find("CharacterController");
    // Children are matched by name. One that is missing leaves its pointer null, as Awake set it.
    for (Transform* transform : self->GetTransform().GetAllChild()) {
        GameObject* child = transform ? transform->GetOwner() : nullptr;
        if (!child) continue;
        if (GameAccess::IsNamed(child, "S_Walk")) mpWalk = child;
        else if (GameAccess::IsNamed(child, "S_Slash")) mpSlash = child;
        else if (GameAccess::IsNamed(child, "S_Fire")) mpFire = child;
        else if (GameAccess::IsNamed(child, "Slash_Hitbox")) mpSlashBox = child;
        else if (GameAccess::IsNamed(child, "Fire_Hitbox")) mpFireBox = child;
        else if (GameAccess::IsNamed(child, "DefenceSphere")) mpSphere = child;
    }
    // Written by the object's PrimativeEnemy only when its Init ran first.
    mfMaxHealth = board->GetFloat(OString("MaxHealth"));
    mfHealth = board->GetFloat(OString("Health"));
    mfAttackDamage = board->GetFloat(OString("AttackDamage"));
    mfAttackKnockback = board->GetFloat(OString("AttackKnockback"));

    board->SetObject(OString("Self"), self->GetID());
    // The board holds IDs and not pointers, so a task looks the object up anew when it needs it.
    // Objects that were not found get no entry.
    const std::pair<const char*, GameObject*> ids[] = {{"Player", mpPlayer},  {"mpWalk", mpWalk},
                                                       {"mpSlash", mpSlash},  {"mpFire", mpFire},
                                                       {"mpSlashBox", mpSlashBox}, {"mpFireBox", mpFireBox},
                                                       {"mpSphere", mpSphere}};
    for (const auto& [key, object] : ids)
        if (object) board->SetObject(OString(key), object->GetID());
    board->SetBool(OString("Is Grounded"), mbIsGrounded);
    board->SetBool(OString("LookAt"), mbLookAt);
    board->SetBool(OString("Is Facing Right"), mbFacingRight);
    board->SetBool(OString("IsAlert"), false);
    board->SetFloat(OString("MoveSpeed"), mfMoveSpeed);
    board->SetFloat(OString("DashMult"), mfDashMult);
    // The two distances are written only here, while Update repeats the speed and the dash factor.
    // A later change to mfRangedRange or mfMeleeRange therefore does not reach the tasks.
    board->SetFloat(OString("RangedDist"), mfRangedRange);
    board->SetFloat(OString("MeleeDist"), mfMeleeRange);
    board->SetString(OString("CurrState"), OString("none"));
    // The introduction unlocks the tree when its video has ended.
    EnemyAccess::Controller(self)->SetLocked(true);
}

void BossAI::Update(float dt) {
    NeuralTree::Blackboard* board = EnemyAccess::Board(GetOwner());
    if (!board || !mpPlayer || !mpSelf) return;
    const Math::Vector4 S = EnemyAccess::Position(*mpSelf);
    const float d = (S - EnemyAccess::Position(*mpPlayer)).Magnitude();
    board->SetFloat(OString("Dist Target"), d);
    board->SetObject(OString("Self"), mpSelf->GetID());
    if (d > board->GetFloat(OString("Alert Range"))) {
        // Hidden for good: only "ShowUI" shows the bar again.
        for (const char* part : kBarParts) GameAccess::SetActive(GameAccess::Find(part), false);
        mbAlertShown = false;
        board->SetBool(OString("IsAlert"), false);
    } else if (!mbAlertShown) {
        // "IsAlert" is raised just once per entry into the range. When the player-death branch
        // below clears it, this method does not raise it again until the player has left the range
        // and come back.
        mbAlertShown = true;
        board->SetBool(OString("IsAlert"), true);
    }
    // Comes after the range test so that it overrides an alert raised in the same frame.
    if (mbPlayerDied) {
        board->SetBool(OString("IsAlert"), false);
        mfHealth = mfMaxHealth;
        board->SetFloat(OString("Health"), mfMaxHealth);
    }
    CollisionEvent hit;
    // Looks for a wall 550 units ahead of the boss. The player is left out, or standing in front
    // of the boss would count as a wall. The flag is only raised here; Chase clears it when it has
    // reacted.
    const Math::Vector4 forward(mbFacingRight ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f);
    if (EnemyAccess::Ray(forward, S, 550.0f, kEnemyRayLayer, false, hit) && hit.mpOtherObject &&
        !hit.mpOtherObject->HasTag("Player"))
        board->SetBool(OString("HitWall"), true);
    // The ray starts at the lower edge, not the centre: with a height of 200 and a centre at y 300
    // it runs from 200 down to 185.
    const float fHalfHeight = 0.5f * mpSelf->GetTransform().GetGlobalScale()[1];
    CollisionEvent ground;
    if (EnemyAccess::Ray(Math::Vector4(0.0f, -1.0f, 0.0f, 0.0f), Math::Vector4(S[0], S[1] - fHalfHeight, S[2], 0.0f),
                         15.0f, kEnemyGroundLayer, false, ground))
        mbIsGrounded = true;
    board->SetBool(OString("Is Grounded"), mbIsGrounded);
    board->SetBool(OString("Is Facing Right"), mbFacingRight);
    board->SetFloat(OString("MoveSpeed"), mfMoveSpeed);
    board->SetFloat(OString("DashMult"), mfDashMult);
    UpdateCooldowns(*board, dt);
}

// Counts the cooldowns down towards zero. The last step may overshoot, as 0.010 less a frame of
// 0.016 gives -0.006, and the next call sets 0. Readers therefore have to test for <= 0 and not
// for equality.
void BossAI::UpdateCooldowns(NeuralTree::Blackboard& board, float dt) {
    float values[6];
    for (int i = 0; i < 6; ++i) values[i] = board.GetFloat(OString(kCooldowns[i]));
    for (int i = 0; i < 6; ++i) board.SetFloat(OString(kCooldowns[i]), values[i] > 0.0f ? values[i] - dt : 0.0f);
}

// Carries out the turn that a task asked for through "LookAt", where true means right. The
// mirroring negates the x scale, so it must happen only when the direction changes; a second pass
// would turn the boss back. Until this has run, "LookAt" and "Is Facing Right" can differ.
void BossAI::FixedUpdate(float) {
    NeuralTree::Blackboard* board = EnemyAccess::Board(GetOwner());
    if (!board) return;
    mbLookAt = board->GetBool(OString("LookAt"));
    if (mbLookAt == mbFacingRight) return;
    Transform& transform = GetOwner()->GetTransform();
    const Math::Vector4 scale = transform.GetGlobalScale();
    transform.SetGlobalScale(Math::Vector4(-scale[0], scale[1], scale[2], 0.0f));
    mbFacingRight = mbLookAt;
}

// Shows one of the three sprite sets and restarts its animation. The checks come before anything
// is hidden, so a set without a sprite leaves the current picture in place. If one of the three
// sets was not found, nothing changes at all.
void BossAI::ShowSpriteSet(GameObject* chosen, const char* animation, float secondsPerFrame) {
    if (!mpWalk || !mpSlash || !mpFire || !animation) return;
    SpriteRenderer* sprite = GameAccess::FirstSprite(chosen);
    if (!sprite) return;
    for (GameObject* set : {mpWalk, mpSlash, mpFire})
        if (set != chosen) set->SetActive(false);
    chosen->SetActive(true);
    sprite->SetSpeed(secondsPerFrame);
    // A fresh start of the sheet: no time gathered, not playing until Play.
    sprite->Stop();
    sprite->SetAnimation(animation);
    sprite->Play();
}

void BossAI::SetAnim_Walk(const char* animation, float secondsPerFrame) {
    ShowSpriteSet(mpWalk, animation, secondsPerFrame);
}
void BossAI::SetAnim_Slash(const char* animation, float secondsPerFrame) {
    ShowSpriteSet(mpSlash, animation, secondsPerFrame);
}
void BossAI::SetAnim_Fire(const char* animation, float secondsPerFrame) {
    ShowSpriteSet(mpFire, animation, secondsPerFrame);
}

void BossAI::InitialLaunch() {
    GameAccess::PlayTuned(GameAccess::FirstSound(GetOwner()), "Salamander_Roar.wav", 2.0f, GameAccess::kKeep, 1.0f);
    RigidBody* body = GetOwner() ? GetOwner()->GetComponent<RigidBody>() : nullptr;
    if (!body || body->Get_IsStaticState()) return;
    // The direction is the wanted one, not the one last mirrored. Multiplying by the mass makes
    // the change of velocity equal to LaunchPosX and LaunchPosY whatever the boss weighs.
    const float s = mbLookAt ? 1.0f : -1.0f;
    const float m = body->GetMass();
    body->AddLinearImpulse(Math::Vector4(m * s * LaunchPosX, m * LaunchPosY, 0.0f, 0.0f));
}

void BossAI::PlayIntroAudio() {
    GameAccess::PlayTuned(GameAccess::FirstSound(GetOwner()), "Salamander_intro.wav", 1.4f, GameAccess::kKeep, 1.0f);
}

// Activates a part before it sends the fade message. The bar stays up only while the player is
// within the alert range, because Update hides it otherwise.
void BossAI::ShowUI() {
    for (const char* part : kBarParts) {
        GameObject* object = GameAccess::Find(part);
        if (!object) continue;
        object->SetActive(true);
        GameAccess::Send(object, "StartFadeReverse");
    }
}

} // namespace Quorvane

void Quorvane::RegisterBossAI() { BehaviourSystem::RegisterPrototype(new BossAI()); }

Quorvane::Behaviour* BossAIClone() { return new Quorvane::BossAI(); }
