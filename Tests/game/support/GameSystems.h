// The one system factory of the game's test worlds on the fake platform: every
// system the game uses, sound on the fake audio device, the file system over the
// given working folder; a world may leave some out (GameSystemBit). Header-only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "behaviours/AISystem.h"
#include "behaviours/BehaviourSystem.h"
#include "foundation/AutoArray.h"
#include "graphics/CameraSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/VideoSystem.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/fake/PlatformFakeAudio.h"
#include "runtime/EngineCore.h"
#include "runtime/EventSystem.h"
#include "runtime/FileSystem.h"
#include "runtime/InputManager.h"
#include "runtime/SoundSystem.h"
#include "runtime/TimeSystem.h"

namespace QuorvaneTest {

// The bit of a system in a set of systems to leave out.
template <typename T>
constexpr uint64_t GameSystemBit() {
    static_assert(Quorvane::SystemIndex<T>::value < 64, "a system set has 64 bits");
    return uint64_t{1} << Quorvane::SystemIndex<T>::value;
}

inline void MakeGameSystems(AutoArray<Quorvane::Systems*>& systems, const std::string& workingFolder,
                            uint64_t leftOut = 0) {
    using namespace Quorvane;
    for (uint32_t i = 0; i < EngineCore::kSystemCount; ++i) systems.push_back(nullptr);
    systems[SystemIndex<TimeSystem>::value] = new TimeSystem();
    systems[SystemIndex<InputManager>::value] = new InputManager();
    systems[SystemIndex<CollisionSystem>::value] = new CollisionSystem();
    systems[SystemIndex<PhysicsSystem>::value] = new PhysicsSystem();
    systems[SystemIndex<SceneSystem>::value] = new SceneSystem();
    systems[SystemIndex<SoundSystem>::value] = new SoundSystem(std::make_unique<PlatformFakeAudio>());
    systems[SystemIndex<CameraSystem>::value] = new CameraSystem();
    systems[SystemIndex<GraphicsSystem>::value] = new GraphicsSystem();
    systems[SystemIndex<EventSystem>::value] = new EventSystem();
    systems[SystemIndex<AISystem>::value] = new AISystem();
    systems[SystemIndex<BehaviourSystem>::value] = new BehaviourSystem();
    systems[SystemIndex<DatabaseSystem>::value] = new DatabaseSystem();
    systems[SystemIndex<FileSystem>::value] = new FileSystem(workingFolder);
    systems[SystemIndex<ParticleSystem>::value] = new ParticleSystem();
    systems[SystemIndex<VideoSystem>::value] = new VideoSystem();
    for (uint32_t i = 0; i < EngineCore::kSystemCount && i < 64; ++i)
        if (leftOut & (uint64_t{1} << i)) {
            delete systems[i];
            systems[i] = nullptr;
        }
}

} // namespace QuorvaneTest
