// The tasks of "Boss AI Tree" (declared in BossAI.h).
#include <cmath>

#include "behaviours/BehaviourSystem.h"
#include "game/GameLayers.h"
#include "game/GameRandom.h"
#include "game/bosses/BossAI.h"
#include "game/enemies/EnemyAccess.h"
#include "game/GameAccess.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "physics/Circle.h"
#include "physics/Collider.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

using NeuralTree::eStatus;

namespace {

// The same four names stand in BossAI.cpp, which shows and hides the parts; change both lists
// together.
constexpr const char* kBarParts[] = {"B_Health", "B_UI_BG", "B_Name", "B_Name_2"};

// A board without the key counts as being in no state.
bool IsState(NeuralTree::Blackboard& board, const char* state) {
    return board.HasString(OString("CurrState")) && board.GetString(OString("CurrState")) == OString(state);
}

} // namespace

// ---- shared steps ---------------------------------------------------------------

void BossAI::Task::SendSelf(const char* message, const char* animation, float secondsPerFrame) const {
    // The template arguments are spelled out so that the message carries exactly a const char* and
    // a float, the parameters of the SetAnim handlers in BossAI.
    if (BehaviourSystem* behaviours = GameAccess::Behaviours())
        behaviours->SendMessageByID<const char*, float>(mpBlackboard->GetObject(OString("Self")), message,
                                                         static_cast<const char*>(animation), float(secondsPerFrame));
}

// Adds x and y to the boss's velocity: the impulse is scaled by the mass, so with mass 2 an x of
// 1000 gives an impulse of 2000 and again a change of 1000. A missing or static body is left
// alone.
void BossAI::Task::Push(float x, float y) const {
    GameObject* boss = Self();
    RigidBody* body = boss ? boss->GetComponent<RigidBody>() : nullptr;
    if (!body || body->Get_IsStaticState()) return;
    const float m = body->GetMass();
    body->AddLinearImpulse(Math::Vector4(m * x, m * y, 0.0f, 0.0f));
}

GameObject* BossAI::Task::FromBoard(const char* key) const { return EnemyAccess::FindFromBoard(*mpBlackboard, key); }

// False when the player, the box or its collider is missing, so callers need no checks of their
// own.
bool BossAI::Task::TouchesPlayer(GameObject* box) const {
    GameObject* player = Player();
    const Collider* collider = box ? box->GetComponent<Collider>() : nullptr;
    return player && collider && collider->HasCollisionWith(player->GetID());
}

void BossAI::Task::ShowExclamation() const {
    GameObject* boss = Self();
    SceneSystem* scenes = GameAccess::Scenes();
    if (boss && scenes)
        scenes->Instantiate(OString("Exclamation.qobj"),
                            EnemyAccess::Position(*boss) + Math::Vector4(0.0f, 450.0f, 1.0f, 0.0f));
}

// ---- Death ----------------------------------------------------------------------

void BossAI::Death::Start() {
    mnSlashID = mpBlackboard->GetObject(OString("mpSlash"));
    // Death is the first child of the root and is tried while the boss still lives, so its effects
    // must wait for this flag. BeforeTime then makes the task fail.
    if (!GetBool("IsDead")) return;
    SendSelf("SetAnim_Slash", "Death", 0.028f);
    GameAccess::PlayTuned(GameAccess::FirstSound(Self()), "Salamander_Roar.wav", 2.0f, GameAccess::kKeep, 1.0f);
    GameObject* boss = Self();
    if (!boss) return;
    if (boss->GetComponent<RigidBody>()) {
        // Thrown away from the player; with no player, or both at one point,
        // there is no away and the throw is left out.
        GameObject* player = Player();
        Math::Vector4 n;
        if (player && EnemyAccess::UnitBetween(EnemyAccess::Position(*player), EnemyAccess::Position(*boss), n)) {
            // n points from the player to the boss. With the boss on the right m is positive: it
            // turns left to face the player and is thrown to the right. A slanting direction with
            // m at 0.6 gives a push of 2400 instead of 4000.
            const float m = n[0];
            if (m > 0.0f) SetBool("LookAt", false);
            else if (m < 0.0f) SetBool("LookAt", true);
            Push(4000.0f * m, 100.0f);
        }
    }
    for (const char* part : kBarParts) GameAccess::Send(GameAccess::Find(part), "StartFade");
    // The old layers are cleared before the new one is set, on whichever of the two shapes the
    // boss has.
    if (Convex* convex = boss->GetComponent<Convex>()) {
        convex->ResetColLayer();
        convex->SetColLayer(kEnemyGroundLayer);
    }
    if (Circle* circle = boss->GetComponent<Circle>()) {
        circle->ResetColLayer();
        circle->SetColLayer(kEnemyGroundLayer);
    }
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(GameAccess::FindByID(mnSlashID))) {
        const ShaderSystem* shaders = EngineCore::GetInstance()->GetSubSystem<ShaderSystem>();
        // Without the shader the sprite keeps its own and the death goes on.
        if (Shader* shader = shaders ? shaders->GetShader("Salamander Death") : nullptr) {
            sprite->SetShader(shader);
            sprite->SetOverride("SalamanderBloom", 1.0f);
        }
    }
    GameAccess::SetActive(GameAccess::FindChild(boss, "ExplosionVfx"), true);
    mpBlackboard->SetString(OString("CurrState"), OString("sDeath"));
}

// Failure hands control to the next branch of the tree. kGoOn lets the timed part of the task
// continue.
BossAI::Death::Outcome BossAI::Death::BeforeTime() {
    if (!GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

eStatus BossAI::Death::WhenOver(float) { return eStatus::Success; }

eStatus BossAI::Death::WhileRunning(float) {
    const float total = GetDuration();
    const float remaining = GetRemaining();
    const float elapsed = total - remaining;
    if (SpriteRenderer* sprite = GameAccess::FirstSprite(GameAccess::FindByID(mnSlashID))) {
        // Rises evenly over the task: 1 at the start, matching the value set in Start, 10.5
        // halfway and 20 at the end.
        sprite->SetOverride("SalamanderBloom", 20.0f - 19.0f * remaining / total);
        // The active flag makes the explosion happen once.
        if (elapsed >= 4.0f && sprite->IsActive()) {
            GameAccess::Send(GameAccess::Find("Main Camera"), "InvokeShake", 1.0f, 45.0f, 20.0f, 2.0f);
            GameAccess::PlayTuned(GameAccess::FirstSound(Self()), "DeathExplosion.wav", 3.0f);
            sprite->SetActive(false);
        }
    }
    // From two seconds on, the second emitter of the effect is told to stop. The size test
    // protects the index 1.
    if (elapsed < 2.0f) return eStatus::Running;
    GameObject* vfx = GameAccess::FindChild(Self(), "ExplosionVfx");
    if (ParticleEmitter* particles = vfx ? vfx->GetComponent<ParticleEmitter>() : nullptr)
        if (particles->GetEmitters().size() >= 2) particles->GetEmitters()[1].StopEmission();
    return eStatus::Running;
}

void BossAI::Death::Exit(eStatus status) {
    GameObject* boss = Self();
    // The task also ends with Failure while the boss is alive, so without the status test an
    // ordinary pass through the tree would destroy it and load the ending.
    if (status != eStatus::Success || !boss) return;
    GameAccess::Send(GameAccess::Find("Camera Zoom"), "ResetZoomAndCollider");
    boss->Destroy();
    if (SceneSystem* scenes = GameAccess::Scenes()) scenes->LoadScene("Ending.qscene");
}

// ---- Idle and the openings ------------------------------------------------------

eStatus BossAI::Idle::Update(float) { return GetBool("IsAlert") ? eStatus::Failure : eStatus::Running; }

void BossAI::Opening::Init() {
    ResolveObjects();
    if (mbStopsSound) GameAccess::StopSound(Self());
    mpBlackboard->SetString(OString("CurrState"), OString(mpState));
    // A negative mnFleeing leaves the flag as the previous attack set it; 1 sets it and 0 clears
    // it. Chase reads it to choose between keeping a distance and closing in.
    if (mnFleeing >= 0) SetBool("IsFleeing", mnFleeing == 1);
}

// Decides in a single tick. Failure ends the sequence before its attack begins, so the tree can
// try another one.
eStatus BossAI::Opening::Update(float) {
    if (!mbCanSucceed || GetBool("IsDead")) return eStatus::Failure;
    return eStatus::Success;
}

// ---- Chase ----------------------------------------------------------------------

void BossAI::Chase::Init() {
    // The step timer is not reset, so the rhythm of the footsteps carries over from one chase to
    // the next.
    ResolveObjects();
    mnSlashBoxID = mpBlackboard->GetObject(OString("mpSlashBox"));
    mpCamera = GameAccess::Find("Main Camera");
    mfSteeringLock = 0.0f;
    mfContactTimer = 0.2f;
    SendSelf("SetAnim_Walk", "Walk", 0.024f);
}

eStatus BossAI::Chase::Update(float dt) {
    if (GetBool("IsDead")) return eStatus::Failure;
    mfSteeringLock -= dt;
    mfStepTimer -= dt;
    // Scales the push to a 0.02 second step. A tick of 0.01 pushes half as hard but comes twice as
    // often, so the total over time stays the same.
    const float k = dt / 0.02f;
    float speed = GetFloat("MoveSpeed");
    const float melee = GetFloat("MeleeDist");
    const float ranged = GetFloat("RangedDist");
    GameObject* boss = Self();
    GameObject* player = Player();
    // Positive when the boss is to the right of the player. It falls back to 0 when either is
    // missing.
    const float u = (boss && player) ? EnemyAccess::Position(*boss)[0] - EnemyAccess::Position(*player)[0] : 0.0f;
    const float a = std::fabs(u);

    if (a <= 2400.0f && mfStepTimer <= 0.0f) {
        const bool wasFoot = mbStepFoot;
        mbStepFoot = !mbStepFoot;
        mfStepTimer = 0.53f;
        if (mpCamera) {
            GameAccess::PlayTuned(GameAccess::FirstSound(Self()), "Salamander_Stomp.wav", 2.0f);
            // The shake fades with distance: 1200 units give 0.5 and 2400 give 0. Below 720 units
            // the cap of 0.7 holds.
            float s = 1.0f - a / 2400.0f;
            s = s < 0.0f ? 0.0f : (s > 0.7f ? 0.7f : s);
            GameAccess::Send(mpCamera, "InvokeShake", s, 22.0f, wasFoot ? 3.0f : 4.0f, 3.0f);
        }
    }

    // While the lock runs, the direction is left alone and the distance tests that end the chase
    // are skipped, so a turn away from a wall is not undone at once.
    if (mfSteeringLock <= 0.0f) {
        if (GetBool("IsFleeing")) {
            if (u < melee) SetBool("LookAt", true);
            else if (u > -melee) SetBool("LookAt", false);
            // Too far away even for keeping a distance: the boss turns back towards the player and
            // hurries.
            if (u > ranged) {
                SetBool("LookAt", false);
                speed *= 1.75f;
            } else if (u < -ranged) {
                SetBool("LookAt", true);
                speed *= 1.75f;
            }
            // The wanted distance lies in a band on either side of the player. With melee 400 and
            // ranged 1350 it runs from 400 to 1000.
            if ((melee < u && u < ranged / 1.35f) || (-ranged / 1.35f < u && u < -melee)) return eStatus::Success;
            if (a < std::fabs(melee)) return eStatus::Failure;
        } else {
            // Gives up when the player is far off and the breath attack is ready. While "cdBreath"
            // is still running, the boss keeps chasing.
            if (a > std::fabs(ranged) && a > std::fabs(1.1f * melee) && GetFloat("cdBreath") <= 0.0f)
                return eStatus::Failure;
            // With the quick attack ready, the boss runs at the player from outside melee range,
            // 1.35 times as fast. With it on cooldown, the boss turns away from the player
            // instead.
            const bool quickReady = GetFloat("cdQuick") <= 0.0f;
            if (u > 0.0f) {
                if (!quickReady) SetBool("LookAt", true);
                else if (u > melee) {
                    SetBool("LookAt", false);
                    speed *= 1.35f;
                }
            } else if (u < 0.0f) {
                if (!quickReady) SetBool("LookAt", false);
                else if (u < -melee) {
                    SetBool("LookAt", true);
                    speed *= 1.35f;
                }
            }
        }
    }

    // Comes after the steering so that the wall has the last word in this tick. The turn starts
    // from the real facing, because the wall ray was cast along it. Clearing the flag keeps one
    // hit from turning the boss twice.
    if (GetBool("HitWall")) {
        SetBool("HitWall", false);
        mfSteeringLock = 1.5f;
        SetBool("LookAt", !GetBool("Is Facing Right"));
    }

    Push((GetBool("LookAt") ? 1.0f : -1.0f) * speed * k, 0.0f);

    if (IsState(*mpBlackboard, "sQuick") && TouchesPlayer(GameAccess::FindByID(mnSlashBoxID))) {
        // Runs down only in ticks with contact and is not refilled when contact breaks, so touches
        // adding up to 0.2 seconds are enough.
        mfContactTimer -= dt;
        if (mfContactTimer <= 0.0f) return eStatus::Success;
    }
    return eStatus::Running;
}

void BossAI::Chase::Exit(eStatus status) {
    // Chase is used by several attacks; only the quick one earns the warning sign and the cooldown
    // here.
    if (status != eStatus::Success || !IsState(*mpBlackboard, "sQuick")) return;
    ShowExclamation();
    SetFloat("cdQuick", 3.0f);
}

// ---- SlashUp and SlashDown ------------------------------------------------------

void BossAI::SlashUp::Init() {
    // For a dead boss nothing is started, and Update then returns Failure.
    if (GetBool("IsDead")) return;
    ResolveObjects();
    mnSlashID = mpBlackboard->GetObject(OString("mpSlash"));
    SendSelf("SetAnim_Slash", "Slash_Up", 0.02f);
    // The pitch carries over to the boss's later sounds until one sets it back.
    GameAccess::PlayTuned(GameAccess::FirstSound(Self()), "Kemu_Jump.wav", 2.0f, GameAccess::kKeep, 0.85f);
}

eStatus BossAI::SlashUp::Update(float) {
    if (GetBool("IsDead")) return eStatus::Failure;
    return GameAccess::AnimationEnded(GameAccess::FindByID(mnSlashID)) ? eStatus::Success : eStatus::Running;
}

void BossAI::SlashDown::Init() {
    ResolveObjects();
    mnSlashID = mpBlackboard->GetObject(OString("mpSlash"));
    mnSlashBoxID = mpBlackboard->GetObject(OString("mpSlashBox"));
    mfCountdown = mfDuration;
    SendSelf("SetAnim_Slash", "Slash_Down", 0.028f);
    static constexpr const char* kSounds[] = {"Salamander_Slash1.wav", "Salamander_Slash2.wav",
                                              "Salamander_Slash3.wav"};
    // Each blow picks with a fresh engine of its own.
    std::mt19937 engine = GameRandom::FreshEngine();
    // The 3 is the number of sounds above and must change with it; a draw of 7 picks index 1, the
    // second sound.
    GameAccess::PlayTuned(GameAccess::FirstSound(Self()), kSounds[GameRandom::Draw(engine) % 3], 1.5f);
    GameObject* boss = Self();
    if (boss && boss->GetComponent<RigidBody>()) Push((GetBool("Is Facing Right") ? 1.0f : -1.0f) * 1000.0f, 0.0f);
}

eStatus BossAI::SlashDown::Update(float dt) {
    if (GetBool("IsDead")) return eStatus::Failure;
    mfCountdown -= dt;
    // The end of the animation is tested before the hit, so the tick that finishes the blow does
    // no damage.
    if (GameAccess::AnimationEnded(GameAccess::FindByID(mnSlashID))) return eStatus::Success;
    GameObject* box = GameAccess::FindByID(mnSlashBoxID);
    // The hit waits until the countdown has reached 3.8. A duration of 4.0 gives 0.2 seconds of
    // warning, while 1.0 or 2.0 starts below the limit and can hit from the first tick.
    if (box && mfCountdown <= 3.8f && TouchesPlayer(box)) {
        const float f = GetBool("Is Facing Right") ? 1.0f : -1.0f;
        const float d = GetFloat("AttackDamage");
        const float k = GetFloat("AttackKnockback");
        // The push first: the damage starts the player's invulnerability.
        GameObject* player = Player();
        GameAccess::Send(player, "TakeForce", k, Math::Vector2(f, 0.4f));
        GameAccess::Send(player, "TakeDamage", d, 1.0f);
    }
    return eStatus::Running;
}

// ---- FireUp and FireDown --------------------------------------------------------

void BossAI::FireUp::Init() {
    ResolveObjects();
    mnFireID = mpBlackboard->GetObject(OString("mpFire"));
    SendSelf("SetAnim_Fire", "Fire_Up", 0.028f);
    GameAccess::StopSound(Self());
    // Depends on how this task's previous run ended, which Exit stores, and not on the current
    // one.
    if (mbLastSucceeded) ShowExclamation();
}

eStatus BossAI::FireUp::Update(float) {
    if (GetBool("IsDead")) return eStatus::Failure;
    return GameAccess::AnimationEnded(GameAccess::FindByID(mnFireID)) ? eStatus::Success : eStatus::Running;
}

void BossAI::FireUp::Exit(eStatus status) { mbLastSucceeded = status == eStatus::Success; }

void BossAI::FireDown::Start() {
    mnFireID = mpBlackboard->GetObject(OString("mpFire"));
    SendSelf("SetAnim_Fire", "Fire_Down", 0.028f);
    // Reset for the new run, or the flame would appear only the first time.
    mbFlameSpawned = false;
    GameAccess::PlayTuned(GameAccess::FirstSound(Self()), "Salamander_Death.wav", 2.0f);
}

BossAI::FireDown::Outcome BossAI::FireDown::BeforeTime() {
    // Tested ahead of the timer, so a dying boss does not finish the breath.
    if (GetBool("IsDead")) return eStatus::Failure;
    return kGoOn;
}

// The flame, once, when the animation has ended; without a sprite the task holds.
BossAI::FireDown::Outcome BossAI::FireDown::AfterTime(float) {
    GameObject* fire = GameAccess::FindByID(mnFireID);
    if (!GameAccess::FirstSprite(fire)) return eStatus::Running;
    if (GameAccess::AnimationEnded(fire) && !mbFlameSpawned) {
        // The flame starts at the slash box, with z set to 10 whatever the depth of the box.
        if (GameObject* box = FromBoard("mpSlashBox")) {
            Math::Vector4 p = EnemyAccess::Position(*box);
            p[2] = 10.0f;
            SceneSystem* scenes = GameAccess::Scenes();
            GameObject* relay = scenes ? scenes->Instantiate(OString("Boss_Flame_Relay.qobj"), p) : nullptr;
            if (relay) {
                const bool b = GetBool("Is Facing Right");
                GameAccess::Send(relay, "StartSkill");
                GameAccess::Send(relay, "SetKnockDirection", Math::Vector2(b ? 1.0f : -1.0f, 0.2f));
                GameAccess::Send(relay, "SetFacing", b);
            }
        }
        // Set even when the box or the relay could not be had, so a failed spawn is not tried
        // again in this run.
        mbFlameSpawned = true;
    }
    return kGoOn;
}

eStatus BossAI::FireDown::WhenOver(float) { return eStatus::Success; }

void BossAI::FireDown::Exit(eStatus status) {
    // FireDown closes two sequences of the tree, and the state test keeps these changes to the
    // breath attack. The 7 seconds on "cdBreath" also stop Chase from giving up at long range in
    // that time.
    if (status != eStatus::Success || !IsState(*mpBlackboard, "sBreath")) return;
    SetFloat("cdBreath", 7.0f);
    SetFloat("cdQuick", 1.0f);
    SetBool("IsFleeing", false);
}

} // namespace Quorvane
