// The game's prefabs in Resource/ that its enemies, bosses and props instantiate:
// the committed files are what the prefab builder writes through the engine's
// writers (scripts/write_game_prefabs.sh writes them anew), and read back they do what their users count on:
// marks and numbers fade out and remove themselves, pack goblins start with their
// health published and fall back to the ground, a pack goes with its last goblin,
// the spit stays dormant until launched and splashes on the hero, the ice burst
// throws its splinters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/BehaviourTree.h"
#include "game/GameLayers.h"
#include "game/enemies/GoblinAI.h"
#include "game/enemies/PrimativeEnemy.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "physics/Circle.h"
#include "physics/Convex.h"
#include "physics/RigidBody.h"
#include "game/support/CameraRig.h"
#include "Content/GamePrefabs.h"
#include "game/support/HeroEngine.h"
#include "game/support/HeroTestBehaviours.h"

using namespace Quorvane;
using QuorvaneTest::HeroEngine;
using QuorvaneTest::CameraRigDetail::FindBehaviour;

namespace {

const std::string kSource = QUORVANE_SOURCE_DIR;

// Reads in binary so line endings reach the comparison unchanged. A file that can't be opened
// gives an empty string, not an error, so a missing committed prefab shows up as a mismatch
// against the fresh one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test framework builds a new fixture for each test, so objects, log lines and installed files
// of one engine don't carry over to the next test. MessageLog is reached through static calls
// instead, which is why its user clears it by hand.
class GamePrefabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mpEngine = std::make_unique<HeroEngine>(kSource);
        Engine().LogLines().clear(); // what start-up said (no window here)
    }
    HeroEngine& Engine() { return *mpEngine; }
    // The committed prefabs and the files they name, in the engine's resource folder.
    void Install() { QuorvaneTest::InstallGameResources(Engine(), kSource); }
    GameObject* Instantiate(const char* name, float x = 0.0f, float y = 0.0f) {
        return Engine().Scenes().Instantiate(OString(name), Math::Vector4(x, y, 20.0f, 1.0f));
    }
    // Looks the object up by ID because a pointer to a removed object must not be touched. Callers
    // take the ID while the object is still alive.
    bool Exists(uint64_t id) { return Engine().Scenes().FindGameObject(id) != nullptr; }
    // A polygon floor on the ground layer, 4000 wide, its top at y = top.
    void MakeFloor(float top) {
        // The position is the middle of the box, so it sits half the height below the wanted top:
        // with top = -300 the centre is at -350 and the floor reaches from -400 to -300.
        GameObject& floor = *Engine().Scenes().GetCurrentScene().CreateGameObject();
        floor.SetName(OString("Floor"));
        floor.SetFlag(eObjFlag_Active);
        floor.GetTransform().SetPosition(0.0f, top - 50.0f, 0.0f);
        floor.GetTransform().SetScale(4000.0f, 100.0f, 1.0f);
        Convex* polygon = ComponentDonor<Convex>::GetDonor()->CreateComponent();
        polygon->SetFlags(eObjFlag_Active);
        floor.AddComponent(polygon);
        polygon->ResetColLayer();
        polygon->SetColLayer(kGroundLayer);
        RigidBody* body = ComponentDonor<RigidBody>::GetDonor()->CreateComponent();
        body->SetFlags(eObjFlag_Active);
        floor.AddComponent(body);
        // The floor has to stay where it was put, since the landing test measures the goblins
        // against its top.
        body->SetMass(0.0f);
        body->Set_ToggleGravity(false);
        // Both components are attached before the object wakes, and their own Init calls come
        // last, once the owner, its transform and the layer are set.
        floor.Awake();
        floor.Init();
        polygon->Init();
        body->Init();
    }
    // Follows the transform's child list and skips entries without an owner. The pointers are
    // borrowed and go stale once a child is removed from the scene.
    static std::vector<GameObject*> Children(GameObject* object) {
        std::vector<GameObject*> children;
        for (Transform* child : object->GetTransform().GetAllChild())
            if (child && child->GetOwner()) children.push_back(child->GetOwner());
        return children;
    }
    std::unique_ptr<HeroEngine> mpEngine;
};

} // namespace

TEST_F(GamePrefabsTest, CommittedFilesAreWhatTheBuilderWrites) {
    // Fresh copies go into the engine's own directory, so running the test leaves the committed
    // files alone.
    for (const QuorvaneTest::GamePrefab& prefab : QuorvaneTest::GameLevelPrefabs()) {
        const std::string committed = kSource + "/Resource/" + prefab.mpFileName;
        const std::string fresh = (Engine().Dir().Path() / prefab.mpFileName).string();
        ASSERT_TRUE(QuorvaneTest::WriteGamePrefab(Engine(), prefab, kSource, fresh))
            << prefab.mpFileName;
        // A second build in the same run gives the same bytes too.
        const std::string again = fresh + ".again";
        ASSERT_TRUE(QuorvaneTest::WriteGamePrefab(Engine(), prefab, kSource, again));
        // Comparing the two fresh builds first tells a builder whose output varies from run to run
        // apart from a committed file that is merely out of date.
        EXPECT_EQ(ReadFile(fresh), ReadFile(again)) << prefab.mpFileName;
        EXPECT_EQ(ReadFile(fresh), ReadFile(committed))
            << prefab.mpFileName << " is out of date: run scripts/write_game_prefabs.sh";
    }
    // The builder must clean up after itself: an object left in the current scene would fail here.
    EXPECT_TRUE(Engine().Scenes().GetCurrentScene().GetAllObjects().IsEmpty());
    for (const std::string& line : Engine().LogLines()) ADD_FAILURE() << "logged while building: " << line;
}

TEST_F(GamePrefabsTest, MarksAndNumbersFadeOutAndRemoveThemselves) {
    Install();
    struct Case {
        const char* mpFile;
        float mfSeconds;
    };
    for (const Case& c : {Case{"SlashInd", QuorvaneTest::kSlashFadeSeconds},
                          Case{"DamageCounter", QuorvaneTest::kDamageCounterFadeSeconds},
                          Case{"Exclamation", QuorvaneTest::kExclamationFadeSeconds},
                          Case{"UI_Rally", QuorvaneTest::kRallyFadeSeconds}}) {
        SCOPED_TRACE(c.mpFile);
        GameObject* mark = Instantiate(c.mpFile);
        ASSERT_NE(mark, nullptr);
        const uint64_t id = mark->GetID();
        // Marks drawn as a sprite fade through their tint, the others through their text colour.
        // The lambda reads through the mark's pointer, so it may be called only while the mark
        // still exists.
        const auto alpha = [&] {
            if (const auto* sprite = mark->GetComponent<SpriteRenderer>()) return sprite->GetTint()[3];
            return mark->GetComponent<TextRenderer>()->GetColor()[3];
        };
        EXPECT_FLOAT_EQ(alpha(), 1.0f);
        // Adding a half rounds to the nearest frame; without it a quotient of 29.9999 would be cut
        // to 29 instead of 30.
        const int nFrames = static_cast<int>(c.mfSeconds / HeroEngine::kFrameSeconds + 0.5f);
        Engine().Frames(nFrames / 2);
        // Halfway through, an even fade stands near 0.5. The wide band leaves room for the opening
        // frames that take no step.
        EXPECT_GT(alpha(), 0.3f);
        EXPECT_LT(alpha(), 0.7f);
        // Gone at the end of the frame that completes the fade, within a frame or two
        // of its duration (the first frames of the run take no step).
        int nRun = nFrames / 2;
        // The cap ends the loop if a mark never removes itself. For a fade of 30 frames, counting
        // goes on from 15, gives up at 60, and passes if the mark vanishes at a count from 29 to
        // 32.
        while (Exists(id) && nRun < 2 * nFrames) {
            Engine().Frame();
            ++nRun;
        }
        EXPECT_FALSE(Exists(id)) << "still there long after its fade";
        EXPECT_GE(nRun, nFrames - 1);
        EXPECT_LE(nRun, nFrames + 2);
    }
    EXPECT_TRUE(Engine().LogLines().empty());
}

TEST_F(GamePrefabsTest, DamageNumberIsThrownUpAndFallsBackWhileItFades) {
    Install();
    GameObject* counter = Instantiate("DamageCounter", 0.0f, 500.0f);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->GetComponent<TextRenderer>(), nullptr);
    counter->GetComponent<TextRenderer>()->SetText("12");
    RigidBody* body = counter->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    // The hit's throw: 1200 up.
    body->AddLinearImpulse(Math::Vector4(0.0f, 1200.0f * body->GetMass(), 0.0f, 0.0f));
    // Starts at the spawn height, so the later check for 600 asks for a rise of more than 100.
    float top = 500.0f;
    // Stops two frames short of the full fade, because the loop and the checks after it still read
    // the counter, which removes itself when the fade completes.
    const int nFrames = static_cast<int>(QuorvaneTest::kDamageCounterFadeSeconds / HeroEngine::kFrameSeconds) - 2;
    for (int i = 0; i < nFrames; ++i) {
        Engine().Frame();
        top = std::max(top, counter->GetTransform().GetGlobalPosition()[1]);
    }
    EXPECT_GT(top, 600.0f) << "the throw lifts it";
    EXPECT_LT(counter->GetTransform().GetGlobalPosition()[1], top - 50.0f) << "gravity brings it down again";
    EXPECT_STREQ(counter->GetComponent<TextRenderer>()->GetText().c_str(), "12");
}

TEST_F(GamePrefabsTest, PackGoblinsStartWithTheirDamageAndNoRallyAndLandTogether) {
    Install();
    MakeFloor(-300.0f);
    struct Case {
        const char* mpFile;
        bool mbIce;
    };
    // The packs stand at x = -1000 and x = 1000, both over the floor, which runs from -2000 to
    // 2000. The 2000 between them also matters to the flock check below, where a goblin of the
    // other pack must not be counted.
    float x = -1000.0f;
    for (const Case& c : {Case{"GoblinPack", false}, Case{"GoblinPack_Ice", true}}) {
        SCOPED_TRACE(c.mpFile);
        GameObject* pack = Instantiate(c.mpFile, x, 0.0f);
        x += 2000.0f;
        ASSERT_NE(pack, nullptr);
        EXPECT_STREQ(pack->GetNamePtr(), c.mpFile);
        const std::vector<GameObject*> goblins = Children(pack);
        // Stops the test on a wrong count, since the later total relies on the same number per
        // pack.
        ASSERT_EQ(goblins.size(), static_cast<size_t>(QuorvaneTest::kPackGoblins));
        for (GameObject* goblin : goblins) {
            EXPECT_TRUE(goblin->HasTag("Enemy"));
            auto* health = FindBehaviour<PrimativeEnemy>(goblin);
            auto* ai = FindBehaviour<GoblinAI>(goblin);
            AiController* controller = goblin->GetComponent<AiController>();
            // All three pointers are used below, so a missing component ends the test here instead
            // of crashing it.
            ASSERT_TRUE(health && ai && controller);
            ASSERT_TRUE(controller->GetBlackboard());
            NeuralTree::Blackboard& board = *controller->GetBlackboard();
            ASSERT_TRUE(controller->GetTreeAsRef());
            EXPECT_STREQ(controller->GetTreeAsRef()->GetName().c_str(), "Goblin AI Tree");
            // GoblinAI's Init ran after PrimativeEnemy's and took the damage it published.
            EXPECT_FLOAT_EQ(ai->mfAttackDamage, health->mfAttackDamage);
            EXPECT_EQ(board.GetInt(OString("Rally Count")), 0);
            // The two packs are told apart by this blackboard entry, which must already be set
            // when Instantiate returns, before a frame has run.
            EXPECT_EQ(board.GetBool(OString("IsIce")), c.mbIce);
        }
    }
    // Walks the scene afresh on each call rather than keeping pointers across frames. The count at
    // the end makes the check fail if a goblin has vanished, which would otherwise pass unnoticed
    // because its check never ran.
    const auto eachGoblin = [&](const auto& check) {
        int nGoblins = 0;
        for (GameObject& object : Engine().Scenes().GetCurrentScene().GetAllObjects()) {
            if (!FindBehaviour<GoblinAI>(&object)) continue;
            ++nGoblins;
            SCOPED_TRACE(object.GetNamePtr());
            check(object, *FindBehaviour<GoblinAI>(&object));
        }
        EXPECT_EQ(nGoblins, 2 * QuorvaneTest::kPackGoblins);
    };
    // Each finds the other of its pack through its flock sensor at once.
    Engine().Frames(5);
    // A goblin doesn't count itself, so a pack of two gives a flock size of 1.
    eachGoblin([](GameObject&, GoblinAI& ai) { EXPECT_EQ(ai.GetFlockSize(), 1u); });
    // They fall onto the floor and stand on it.
    Engine().Frames(95);
    eachGoblin([](GameObject& object, GoblinAI& ai) {
        // The feet are taken as 70 below the goblin's position, so one standing on the floor at
        // -300 has its position near -230, give or take 10.
        const float bottom = object.GetTransform().GetGlobalPosition()[1] - 70.0f;
        EXPECT_NEAR(bottom, -300.0f, 10.0f);
        EXPECT_TRUE(ai.IsGrounded);
    });
    for (const std::string& line : Engine().LogLines()) ADD_FAILURE() << line;
}

TEST_F(GamePrefabsTest, PackGoesWithItsLastGoblin) {
    Install();
    MakeFloor(-300.0f);
    GameObject* pack = Instantiate("GoblinPack");
    ASSERT_NE(pack, nullptr);
    const uint64_t packID = pack->GetID();
    std::vector<GameObject*> goblins = Children(pack);
    ASSERT_EQ(goblins.size(), 2u);
    // Both IDs are taken up front, since the goblins' pointers can't be read after their deaths.
    const uint64_t first = goblins[0]->GetID(), second = goblins[1]->GetID();
    Engine().Frames(20);
    // Far more damage than a goblin's health, so a single message kills it.
    Engine().Behaviours().SendMessage(goblins[0], "TakeDamage", 100000.0f);
    Engine().Frames(100); // the death takes 1.5 s
    EXPECT_FALSE(Exists(first));
    ASSERT_TRUE(Exists(second));
    EXPECT_TRUE(Exists(packID)) << "a pack-mate is left";
    // The survivor is looked up again by ID; the assertion above has made sure that the lookup
    // finds it.
    Engine().Behaviours().SendMessage(Engine().Scenes().FindGameObject(second), "TakeDamage", 100000.0f);
    Engine().Frames(100);
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(packID));
}

TEST_F(GamePrefabsTest, SpitStaysDormantUntilLaunchedAndSplashesOnTheHero) {
    Install();
    GameObject* spit = Instantiate("WormSpit", 0.0f, 0.0f);
    ASSERT_NE(spit, nullptr);
    const std::vector<GameObject*> children = Children(spit);
    ASSERT_EQ(children.size(), 1u);
    GameObject* splash = children[0];
    EXPECT_STREQ(splash->GetNamePtr(), "SpitImpactVfx");
    EXPECT_FALSE(splash->IsActive());
    ASSERT_NE(spit->GetComponent<RigidBody>(), nullptr);
    ASSERT_NE(spit->GetComponent<Circle>(), nullptr);
    ASSERT_NE(spit->GetComponent<SpriteRenderer>(), nullptr);
    // The parts that move, hit and show are all off at first, so an unlaunched spit neither falls
    // nor hurts nor is seen.
    EXPECT_FALSE(spit->GetComponent<RigidBody>()->IsActive());
    EXPECT_FALSE(spit->GetComponent<Circle>()->IsActive());
    EXPECT_FALSE(spit->GetComponent<SpriteRenderer>()->IsActive());

    // The hero's stand-in 300 to the right, in the spit's path.
    GameObject& hero = *Engine().Scenes().GetCurrentScene().CreateGameObject();
    // The message log is queried by this name further down, so the two must match.
    hero.SetName(OString("CharacterController"));
    hero.SetFlag(eObjFlag_Active);
    hero.AddTag("Player");
    hero.GetTransform().SetPosition(300.0f, 0.0f, 20.0f);
    hero.GetTransform().SetScale(100.0f, 200.0f, 1.0f);
    Convex* box = ComponentDonor<Convex>::GetDonor()->CreateComponent();
    box->SetFlags(eObjFlag_Active);
    hero.AddComponent(box);
    box->ResetColLayer();
    box->SetColLayer(kPlayerLayer);
    // If the recorder can't be made, the hero goes without one and the damage check below fails on
    // an empty list.
    if (Behaviour* recorder = Engine().Behaviours().RequestBehaviour(hero.GetID(), "TestMessageRecorder"))
        hero.AddComponent(recorder, BehaviourTag{});
    hero.Awake();
    hero.Init();
    box->Init();
    // Cleared after the hero's start-up, so that the log holds just what arrives from the launch
    // on.
    QuorvaneTest::MessageLog::Clear();

    Engine().Behaviours().SendMessage(spit, "Activate");
    EXPECT_TRUE(spit->GetComponent<RigidBody>()->IsActive());
    // The velocity is set after activation has switched the body on. The box is 100 wide, so its
    // near edge is at x = 250, about 0.17 s away at 1500 per second.
    spit->GetComponent<RigidBody>()->SetLinearVel(Math::Vector4(1500.0f, 0.0f, 0.0f, 0.0f));
    Engine().Frames(30);
    // Compares the whole list, so the hit must land exactly once, with 15 and 0 as its arguments;
    // a second hit during these frames would fail too.
    EXPECT_EQ(QuorvaneTest::MessageLog::ArgsOf("CharacterController", "TakeDamage"),
              std::vector<std::string>{"f 15, f 0"});
    EXPECT_TRUE(splash->IsActive());
    ParticleEmitter* emitter = splash->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    ASSERT_NE(emitter->GetEmitter(0), nullptr);
    // The splash was inactive until the hit, so live particles here show that it was switched on
    // and is emitting.
    EXPECT_GT(emitter->GetEmitter(0)->GetSpawnCount(), 0u);
}

TEST_F(GamePrefabsTest, IceBurstThrowsItsSplintersAtOnce) {
    Install();
    GameObject* burst = Instantiate("IceExplosionSmall", 100.0f, 200.0f);
    ASSERT_NE(burst, nullptr);
    ParticleEmitter* emitter = burst->GetComponent<ParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    ASSERT_NE(emitter->GetEmitter(0), nullptr);
    const std::string texture = emitter->GetEmitter(0)->GetTextureName().c_str();
    // Only the file name is compared, so the folder the resources were installed in doesn't
    // matter.
    EXPECT_EQ(std::filesystem::path(texture).filename().string(), "Ice_Shard.png");
    Engine().Frames(2);
    // All 16 are out after two frames, which a steady trickle over the burst's life wouldn't give.
    EXPECT_EQ(emitter->GetEmitter(0)->GetSpawnCount(), 16u);
    Engine().Frames(60); // every splinter lives under a second
    // The count falls back to zero, so it tracks living particles rather than a running total, and
    // the burst doesn't start again.
    EXPECT_EQ(emitter->GetEmitter(0)->GetSpawnCount(), 0u);
}
