// The particles of the committed content, loaded as the game loads them: every
// ParticleEmitter of every scene and of every prefab holds emitters, each with a
// texture found below Resource/, an emission affector that emits something and a
// lifetime; and the effects light when their behaviours' events come (a checkpoint
// reached, the cave's falling rocks, the Salamander's death, an ice burst). The
// particle system steps headless, so live particles are counted without a context.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/AiController.h"
#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector4.h"
#include "game/level/CheckPoint.h"
#include "graphics/particles/Emission.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleAffector.h"
#include "graphics/particles/ParticleEmitter.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/particles/SpawnLifetime.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "runtime/FileSystem.h"
#include "Content/GamePrefabs.h"
#include "Content/GameScenes.h"
#include "Content/SkillPrefabs.h"
#include "game/support/SceneLoadWorld.h"

namespace QuorvaneTest {
namespace {

using namespace Quorvane;

// A scene without the flag gets an empty list. One with it gets maximum and current health both at
// 300, so the worm's values stand at full from the start.
std::vector<std::pair<std::string, float>> AppDataFor(const GameScene& scene) {
    if (!scene.mbNeedsWormPoints) return {};
    return {{"WormMaxHP", 300.0f}, {"WormCurHP", 300.0f}};
}

// Finds the scene by exact name and returns a reference to the list's own entry, not a copy, so it
// is good only as long as that list is.
const GameScene& SceneNamed(const std::string& name) {
    for (const GameScene& scene : GameSceneList())
        if (name == scene.mpName) return scene;
    // A throw, because gtest's ASSERT macros need a function returning void and there is no entry
    // to return. An exception here fails the calling test.
    throw std::runtime_error("no scene " + name);
}

// Looks only in the list of the phase that GetPhase names for this id, and returns the first match
// there. An affector filed under another phase is not found.
const ParticleAffector* FindAffector(Emitter& emitter, uint32_t id) {
    for (const ParticleAffector& affector : emitter.GetAffectors(ParticleAffector::GetPhase(id)))
        if (affector.GetID() == static_cast<int>(id)) return &affector;
    // Null means the emitter has no such affector; WhatIsMissing turns that into its message.
    return nullptr;
}

// What an emitter needs to show anything; "" when it has it all.
std::string WhatIsMissing(Emitter& emitter, const FileSystem& files) {
    // Building a std::string from a null pointer is undefined, so a null name is turned into an
    // empty one and reported below.
    const std::string texture = emitter.GetTextureName().c_str() ? emitter.GetTextureName().c_str() : "";
    if (texture.empty()) return "no texture name";
    // An empty full path is how a file that is not found shows itself here.
    if (files.GetFullPath(texture, eFileDir_Resource).empty()) return "texture " + texture + " is not in Resource/";
    const ParticleAffector* emission = FindAffector(emitter, Emission::kID);
    if (!emission) return "no emission";
    // The flag and the amount must both be there: a rate of 50 without the continuous flag does
    // not count, nor does the flag with a rate of 0. The burst is judged the same way, and either
    // one is enough.
    const bool rate = emission->HasFlag(Emission::eFlag_Continuous) && emission->Read<uint16_t>(Emission::kRate) > 0;
    const bool burst = emission->HasFlag(Emission::eFlag_Burst) && emission->Read<uint16_t>(Emission::kBurstCount) > 0;
    if (!rate && !burst) return "an emission that emits nothing";
    const ParticleAffector* lifetime = FindAffector(emitter, SpawnLifetime::kID);
    // Written as a negated "greater than" so that a NaN maximum is refused along with zero and
    // negative ones.
    if (!lifetime || !(lifetime->Read<float>(SpawnLifetime::kMaximum) > 0.0f)) return "no lifetime";
    if (emitter.GetMaxParticles() == 0) return "no room for particles";
    return "";
}

// Every ParticleEmitter on the object and below it.
void CollectEmitters(GameObject& object, std::vector<std::pair<GameObject*, ParticleEmitter*>>& out) {
    // The object comes before its children, and each object adds at most one entry.
    if (ParticleEmitter* component = object.GetComponent<ParticleEmitter>()) out.push_back({&object, component});
    for (Transform* child : object.GetTransform().GetAllChild())
        if (child && child->GetOwner()) CollectEmitters(*child->GetOwner(), out);
}

// Counts the object's own emitters only, not those of its children. A null object or one without
// the component also gives 0, so a test expecting 0 should first make sure the object is there.
uint64_t LiveParticles(GameObject* object) {
    uint64_t count = 0;
    if (ParticleEmitter* component = object ? object->GetComponent<ParticleEmitter>() : nullptr)
        for (const Emitter& emitter : component->GetEmitters()) count += emitter.GetSpawnCount();
    return count;
}

// The behaviour is found by its class name and then cast without a check, so className must be the
// name of B itself. Comparing with a std::string compares the text, not the pointers.
template <typename B>
B* BehaviourOf(GameObject& object, const char* className) {
    for (Behaviour* behaviour : object.GetAllBehaviours())
        if (behaviour->GetBehaviourName() == std::string(className)) return static_cast<B*>(behaviour);
    return nullptr;
}

// ---- every emitter of the content holds what it needs -------------------------------

class LitSceneParticles : public ::testing::TestWithParam<GameScene> {};

// Runs once for each scene in the list, with a world of its own, and checks the emitters as
// loaded, before any frame is run.
TEST_P(LitSceneParticles, EveryEmitterHasATextureAnEmissionAndALifetime) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR, AppDataFor(GetParam()));
    world.Load(GetParam().mpName);
    const FileSystem& files = *world.Engine().GetSystem<FileSystem>();
    int components = 0;
    for (GameObject* object : world.Objects()) {
        ParticleEmitter* component = object->GetComponent<ParticleEmitter>();
        if (!component) continue;
        ++components;
        const std::string name = object->GetName().c_str();
        // An empty component must stop the test here: the loop below would find nothing to check
        // and pass.
        ASSERT_FALSE(component->GetEmitters().IsEmpty()) << name;
        // EXPECT rather than ASSERT, so one run reports each faulty emitter, and comparing with ""
        // prints what is missing.
        for (Emitter& emitter : component->GetEmitters()) EXPECT_EQ(WhatIsMissing(emitter, files), "") << name;
    }
    // A playable level has the hero's tremor at least.
    if (GetParam().mbPlayable) {
        // Without this a level that lost all its emitters would pass, having checked nothing.
        EXPECT_GT(components, 0);
    }
}

// The scene name becomes the test's name, so gtest needs it to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommittedScenes, LitSceneParticles, ::testing::ValuesIn(GameSceneList()),
                         [](const ::testing::TestParamInfo<GameScene>& info) { return std::string(info.param.mpName); });

TEST(LitPrefabParticles, EveryEmitterOfThePrefabsHasATextureAnEmissionAndALifetime) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    // The scene only gives the prefabs somewhere to be instantiated; its own emitters are not
    // looked at here.
    world.Load("Tutorial");
    const FileSystem& files = *world.Engine().GetSystem<FileSystem>();
    std::vector<std::string> files_with_emitters;
    std::vector<std::string> prefabs;
    for (const GamePrefab& prefab : GameLevelPrefabs()) prefabs.push_back(prefab.mpFileName);
    for (const SkillPrefab& prefab : GameSkillPrefabs()) prefabs.push_back(prefab.mpFileName);
    for (const std::string& prefab : prefabs) {
        // No frame runs between these calls, so each prefab is checked just as it is made.
        GameObject* root = world.Scenes().Instantiate(OString(prefab.c_str()), Math::Vector4(0.0f, 5000.0f, 0.0f, 1.0f));
        ASSERT_NE(root, nullptr) << prefab;
        std::vector<std::pair<GameObject*, ParticleEmitter*>> found;
        CollectEmitters(*root, found);
        if (!found.empty()) files_with_emitters.push_back(prefab);
        for (auto& [object, component] : found) {
            ASSERT_FALSE(component->GetEmitters().IsEmpty()) << prefab << " " << object->GetName().c_str();
            for (Emitter& emitter : component->GetEmitters())
                EXPECT_EQ(WhatIsMissing(emitter, files), "") << prefab << " " << object->GetName().c_str();
        }
    }
    // The comparison is exact in content and order: level prefabs first, then skill prefabs, each
    // in list order. A prefab that gains or loses its emitters, or moves in its list, needs this
    // line changed.
    EXPECT_EQ(files_with_emitters,
              (std::vector<std::string>{"WormSpit.qobj", "IceExplosionSmall.qobj", "Form_Slam_Child.qobj"}));
}

// ---- the effects light on their events ----------------------------------------------

TEST(LitParticles, AReachedCheckpointGlows) {
    for (const char* sceneName : {"ForestFinal", "Town", "CastleFinal"}) {
        SCOPED_TRACE(sceneName);
        SceneLoadWorld world(QUORVANE_SOURCE_DIR, AppDataFor(SceneNamed(sceneName)));
        world.Load(sceneName);
        GameObject* point = world.Find("CheckPoint");
        ASSERT_NE(point, nullptr);
        GameObject* particles = nullptr;
        for (Transform* child : point->GetTransform().GetAllChild())
            if (child && child->GetOwner() && child->GetOwner()->GetName() == OString("Particles"))
                particles = child->GetOwner();
        ASSERT_NE(particles, nullptr);
        // Frames run first, so the darkness checked below is that of a running scene and not just
        // of a fresh load.
        world.Frames(10);
        // Dark until the hero comes.
        EXPECT_FALSE(particles->IsActive());
        EXPECT_EQ(LiveParticles(particles), 0u);
        CheckPoint* behaviour = BehaviourOf<CheckPoint>(*point, "CheckPoint");
        ASSERT_NE(behaviour, nullptr);
        // The event is called directly with the hero as the visitor, so nobody has to walk into
        // the trigger.
        behaviour->OnTriggerEnter(world.Find("CharacterController"));
        world.Frames(25);
        EXPECT_TRUE(particles->IsActive());
        EXPECT_GT(LiveParticles(particles), 5u);
    }
}

TEST(LitParticles, TheCaveRocksFallAtRandomAndTheBlanketOnCommand) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR, AppDataFor(SceneNamed("Cave")));
    world.Load("Cave");
    GameObject* blanket = world.Find("BlanketFall");
    GameObject* controller = world.Find("RockFallController");
    ASSERT_NE(blanket, nullptr);
    ASSERT_NE(controller, nullptr);
    std::vector<GameObject*> spots;
    for (Transform* child : controller->GetTransform().GetAllChild())
        if (child && child->GetOwner() && child->GetOwner()->GetComponent<ParticleEmitter>())
            spots.push_back(child->GetOwner());
    ASSERT_EQ(spots.size(), 3u);
    // The pick is random, so the test cannot know which spot falls; it counts the three together.
    auto fallingAtSpots = [&] {
        uint64_t count = 0;
        for (GameObject* spot : spots) count += LiveParticles(spot);
        return count;
    };
    // All debris starts off; the first pick after 1.5 s sets one spot falling.
    world.Frames(50);
    EXPECT_EQ(fallingAtSpots(), 0u);
    EXPECT_EQ(LiveParticles(blanket), 0u);
    // The 1.5 s delay ends between the checks at 50 and 100 frames, which is why the same sum is
    // first zero and then above it.
    world.Frames(50);
    EXPECT_GT(fallingAtSpots(), 0u);
    EXPECT_EQ(LiveParticles(blanket), 0u);
    // The message goes to the controller, yet the particles are counted on the blanket, so the
    // link between the two is tested as well.
    world.Engine().GetSystem<BehaviourSystem>()->SendMessage(controller, "BlanketStart");
    world.Frames(25);
    EXPECT_GT(LiveParticles(blanket), 20u);
    // Spread across the cave, not piled at one point.
    ParticleEmitter* component = blanket->GetComponent<ParticleEmitter>();
    // The limits start crossed over, so the first particle sets both. With no particles the spread
    // would be negative and the check below would fail.
    float minX = 1e9f, maxX = -1e9f;
    for (Emitter& emitter : component->GetEmitters())
        for (uint64_t i = 0; i < emitter.GetSpawnCount(); ++i) {
            // Only the first GetSpawnCount() positions are read, the same number LiveParticles
            // counts.
            const float x = emitter.GetPosition()[i].x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    // Particles from -900 to 1200 span 2100 and pass; a span of exactly 2000 does not.
    EXPECT_GT(maxX - minX, 2000.0f);
}

TEST(LitParticles, TheSalamandersDeathBurstsInFlameAndItsSparksStopAfterTwoSeconds) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR, AppDataFor(SceneNamed("BossBattle")));
    world.Load("BossBattle");
    GameObject* boss = world.Find("Salamander");
    ASSERT_NE(boss, nullptr);
    GameObject* vfx = nullptr;
    for (Transform* child : boss->GetTransform().GetAllChild())
        if (child && child->GetOwner() && child->GetOwner()->GetName() == OString("ExplosionVfx"))
            vfx = child->GetOwner();
    ASSERT_NE(vfx, nullptr);
    ParticleEmitter* component = vfx->GetComponent<ParticleEmitter>();
    ASSERT_NE(component, nullptr);
    // The checks below index emitters 0 and 1, flame and then sparks, so the count and order in
    // the content matter.
    ASSERT_EQ(component->GetEmitters().size(), 2u);
    world.Frames(5);
    EXPECT_EQ(LiveParticles(vfx), 0u);
    AiController* controller = boss->GetComponent<AiController>();
    ASSERT_NE(controller, nullptr);
    controller->SetLocked(false);
    // The death is brought about through the blackboard flag, with the controller unlocked first;
    // no damage is dealt.
    controller->GetBlackboard()->SetBool(OString("IsDead"), true);
    world.Frames(10);
    ASSERT_TRUE(vfx->IsActive());
    EXPECT_GT(component->GetEmitters()[0].GetSpawnCount(), 20u); // the flame burst
    EXPECT_GT(component->GetEmitters()[1].GetSpawnCount(), 0u);  // the sparks
    world.Frames(150);
    // The sparks' emitter has ended while the flame's is still alive, so it is one emitter that
    // stops, not the whole component.
    EXPECT_FALSE(component->GetEmitters()[1].IsAlive());
    EXPECT_TRUE(component->GetEmitters()[0].IsAlive());
}

TEST(LitParticles, AnIceBurstThrowsShardsAsItIsMade) {
    SceneLoadWorld world(QUORVANE_SOURCE_DIR);
    world.Load("Tutorial");
    GameObject* burst = world.Scenes().Instantiate(OString("IceExplosionSmall.qobj"), Math::Vector4(0.0f, 0.0f, 30.0f, 1.0f));
    ASSERT_NE(burst, nullptr);
    // No event is sent: a few frames after instantiation must be enough. The count covers the
    // prefab's root only, so its emitter has to sit there.
    world.Frames(3);
    EXPECT_GT(LiveParticles(burst), 0u);
}

} // namespace
} // namespace QuorvaneTest
