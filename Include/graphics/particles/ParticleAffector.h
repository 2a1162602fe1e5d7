// One data-driven rule of an Emitter: it emits particles, shapes the spawn template
// or changes live particles. A fixed-size record: the kind's id, the kind's function
// and 16 + 4 raw parameter bytes whose layout each kind's class names (Emission,
// SpawnArea, ...). The bytes are saved as they are, so their layout is file format.
// Emitters hold affectors by value in three lists, one per phase; the affector
// table here makes the default affector of each of the sixteen kinds.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Quorvane {

class Emitter;
class TextSerialiser;

// When an affector runs: on the template before each spawn (dt 0), once a frame,
// or once a fixed step before the emitter's integration.
enum class eAffectorPhase : uint8_t { Spawn, Update, FixedUpdate };

class ParticleAffector {
public:
    using Function = void (*)(ParticleAffector& affector, Emitter& emitter, float dt);

    static constexpr uint32_t kKindCount = 16;
    static constexpr size_t kDataSize = 16;
    static constexpr size_t kReserveSize = 4;

    // An empty record (id -1) that does nothing when run.
    ParticleAffector() = default;

    // Runs the kind's function on the emitter; dt in seconds.
    void Update(Emitter& emitter, float dt) {
        if (mpFunction) mpFunction(*this, emitter, dt);
    }

    int GetID() const { return mnID; }
    Function GetFunction() const { return mpFunction; }
    uint8_t* GetData() { return mData; }
    const uint8_t* GetData() const { return mData; }
    uint8_t* GetDataReserves() { return mReserve; }
    const uint8_t* GetDataReserves() const { return mReserve; }

    // Typed access to the raw bytes, little-endian, at any byte offset.
    template <typename T>
    T Read(size_t offset) const {
        T value;
        std::memcpy(&value, mData + offset, sizeof(T));
        return value;
    }
    template <typename T>
    void Write(size_t offset, T value) {
        std::memcpy(mData + offset, &value, sizeof(T));
    }
    template <typename T>
    T ReadReserve(size_t offset) const {
        T value;
        std::memcpy(&value, mReserve + offset, sizeof(T));
        return value;
    }
    template <typename T>
    void WriteReserve(size_t offset, T value) {
        std::memcpy(mReserve + offset, &value, sizeof(T));
    }
    // The flag byte, reserve byte 0, of the kinds that have one.
    uint8_t GetFlags() const { return mReserve[0]; }
    void SetFlags(uint8_t flags) { mReserve[0] = flags; }
    bool HasFlag(uint8_t bits) const { return (mReserve[0] & bits) != 0; }

    // The "Affector" block: data bytes 0-7 and 8-15 as two unsigned 64-bit numbers,
    // the reserve bytes as one unsigned 32-bit number. The id is not in it.
    void Serialise(TextSerialiser& serial) const;
    // Reads one "Affector" block into the bytes; missing numbers read as 0.
    void UnSerialise(TextSerialiser& serial);
    // Reads one "Affector" block and drops it, for an entry that has no affector.
    static void DiscardBlock(TextSerialiser& serial);

    // ---- the affector table ----
    static bool IsKnownID(uint32_t id) { return id < kKindCount; }
    // The phase of a known kind.
    static eAffectorPhase GetPhase(uint32_t id);
    // The default affector of a known kind: its function, its id, and its default
    // bytes (all 0 but for SpawnLifetime and SpawnColour).
    static ParticleAffector MakeDefault(uint32_t id);
    // Appends the default affector of kind id to the emitter's list of the kind's
    // phase and returns it; null (nothing added) for an unknown id or one that list
    // already holds.
    static ParticleAffector* AddToEmitter(Emitter& emitter, uint32_t id);

private:
    uint8_t mData[kDataSize] = {};
    Function mpFunction = nullptr;
    int mnID = -1;
    uint8_t mReserve[kReserveSize] = {};
};

static_assert(std::endian::native == std::endian::little, "affector bytes are stored little-endian");

} // namespace Quorvane
