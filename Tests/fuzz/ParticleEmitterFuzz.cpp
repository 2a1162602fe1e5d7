// Fuzz target of the "Particle Emitter" block reader: the input is the block with
// the emitter blocks that follow it, read by ParticleEmitter::Unserialise in an
// engine with the object model's systems on the fake platform (no GL context).
// After the read every number is within its bounds and every affector sits once
// in the list of its own phase; a write, read and write again gives the same
// bytes; and a few frames of the emitters' affectors and steps run on whatever
// parameter bytes the file held (within a small capacity, to stay fast).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/ParticleAffector.h"
#include "graphics/particles/ParticleEmitter.h"
#include "runtime/TextSerialiser.h"
#include "support/ObjectsEngine.h"

using Quorvane::Emitter;
using Quorvane::ParticleAffector;
using Quorvane::ParticleEmitter;
using Quorvane::TextSerialiser;
using QuorvaneTest::ObjectsEngine;

namespace {

ObjectsEngine& Engine() {
    static std::unique_ptr<ObjectsEngine> spEngine = [] {
        QuorvaneFuzz::WriteInput("Resource/Placeholder.txt", std::string());
        const std::string folder = QuorvaneFuzz::ScratchFolder().string();
        return std::make_unique<ObjectsEngine>(folder, folder + "/User");
    }();
    return *spEngine;
}

void Read(ParticleEmitter& component, const std::string& path) {
    TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Read);
    component.Unserialise(serial);
}

std::string Write(const ParticleEmitter& component, const char* name) {
    const std::string path = (QuorvaneFuzz::ScratchFolder() / name).string();
    {
        TextSerialiser serial(path.c_str(), TextSerialiser::eMode_Write);
        component.Serialise(serial);
        QUORVANE_FUZZ_CHECK(serial.Close());
    }
    return QuorvaneFuzz::ReadFile(path);
}

void CheckBounds(ParticleEmitter& component) {
    for (Emitter& emitter : component.GetEmitters()) {
        QUORVANE_FUZZ_CHECK(emitter.GetMaxParticles() <= Emitter::kMaxParticlesLimit);
        QUORVANE_FUZZ_CHECK(emitter.GetStride() >= 1 && emitter.GetStride() <= Emitter::kMaxStride);
        QUORVANE_FUZZ_CHECK(emitter.GetMaxParticles() * static_cast<uint64_t>(emitter.GetStride()) <=
                            Emitter::kMaxPointsLimit);
        QUORVANE_FUZZ_CHECK(!emitter.HasGLObjects());
        QUORVANE_FUZZ_CHECK(emitter.GetOwner() == &component);
        for (auto phase : {Quorvane::eAffectorPhase::Spawn, Quorvane::eAffectorPhase::Update,
                           Quorvane::eAffectorPhase::FixedUpdate}) {
            auto& list = emitter.GetAffectors(phase);
            QUORVANE_FUZZ_CHECK(list.size() <= ParticleAffector::kKindCount);
            uint32_t seen = 0;
            for (const ParticleAffector& affector : list) {
                const uint32_t id = static_cast<uint32_t>(affector.GetID());
                QUORVANE_FUZZ_CHECK(ParticleAffector::IsKnownID(id));
                QUORVANE_FUZZ_CHECK(ParticleAffector::GetPhase(id) == phase);
                QUORVANE_FUZZ_CHECK(!(seen & (1u << id)));
                seen |= 1u << id;
            }
        }
    }
}

// A few frames of every emitter, as the particle system runs them.
void Run(ParticleEmitter& component) {
    for (Emitter& emitter : component.GetEmitters()) {
        emitter.SetMaxParticles(std::min<uint64_t>(emitter.GetMaxParticles(), 512));
        emitter.GetRandom().Seed(1);
        emitter.Init();
        for (int frame = 0; frame < 3; ++frame) {
            for (ParticleAffector& affector : emitter.GetFixedUpdateAffectors()) affector.Update(emitter, 0.02f);
            emitter.FixedUpdate(0.02f);
            for (ParticleAffector& affector : emitter.GetUpdateAffectors()) affector.Update(emitter, 0.1f);
            for (uint64_t i = emitter.GetSpawnCount(); i-- > 0;) {
                emitter.GetLifetime()[i] -= 0.1f;
                if (emitter.GetInitialLifetime()[i] > 0.0f && emitter.GetLifetime()[i] <= 0.0f) emitter.KillParticle(i);
            }
            QUORVANE_FUZZ_CHECK(emitter.GetSpawnCount() <= emitter.GetMaxParticles());
            QUORVANE_FUZZ_CHECK(emitter.GetPosition().size() ==
                                emitter.GetSpawnCount() * static_cast<uint64_t>(emitter.GetStride()));
            QUORVANE_FUZZ_CHECK(emitter.GetColour().size() == emitter.GetSpawnCount());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine();
    QuorvaneFuzz::SilenceLogger();
    const std::string path = QuorvaneFuzz::WriteInput("Input.txt", data, size);
    ParticleEmitter first;
    Read(first, path);
    CheckBounds(first);
    const std::string saved = Write(first, "First.txt");

    ParticleEmitter second;
    Read(second, (QuorvaneFuzz::ScratchFolder() / "First.txt").string());
    CheckBounds(second);
    QUORVANE_FUZZ_CHECK(second.GetEmitters().size() == first.GetEmitters().size());
    QUORVANE_FUZZ_CHECK(Write(second, "Second.txt") == saved);
    Run(second);
    return 0;
}
