/*
 * Ties affector ids to their behaviour and creates, saves and loads affectors. A table indexed by
 * id gives the function to run, the phase whose list the affector joins and, for some kinds, a
 * setter of default data. AddToEmitter builds an affector from that table; its raw data can then
 * be replaced from a text block. The id is not part of that block and has to be known beforehand.
 */
#include "graphics/particles/ParticleAffector.h"

#include <array>

#include "graphics/particles/CircleCollision.h"
#include "graphics/particles/ColourFade.h"
#include "graphics/particles/DistanceEmission.h"
#include "graphics/particles/Emission.h"
#include "graphics/particles/Emitter.h"
#include "graphics/particles/NoEffect.h"
#include "graphics/particles/PointForce.h"
#include "graphics/particles/SizeOverTime.h"
#include "graphics/particles/SpawnAcceleration.h"
#include "graphics/particles/SpawnArea.h"
#include "graphics/particles/SpawnColour.h"
#include "graphics/particles/SpawnLifetime.h"
#include "graphics/particles/SpawnRotation.h"
#include "graphics/particles/SpawnRotationalVelocity.h"
#include "graphics/particles/SpawnSize.h"
#include "graphics/particles/SpawnVelocity.h"
#include "graphics/particles/StopZone.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {

// One row of the table. A null mpSetDefaults means the kind starts with the data of a freshly
// constructed affector.
struct KindEntry {
    ParticleAffector::Function mpFunction;
    eAffectorPhase mePhase;
    void (*mpSetDefaults)(ParticleAffector&);
};

template <typename Kind>
constexpr KindEntry Entry() {
    return KindEntry{&Kind::Apply, Kind::kPhase, nullptr};
}
template <typename Kind>
constexpr KindEntry EntryWithDefaults() {
    return KindEntry{&Kind::Apply, Kind::kPhase, &Kind::SetDefaults};
}

// Indexed by id; each kind's class states its own id, checked below.
constexpr std::array<KindEntry, ParticleAffector::kKindCount> kKinds = {
    Entry<Emission>(),          Entry<SpawnArea>(),         EntryWithDefaults<SpawnLifetime>(),
    EntryWithDefaults<SpawnColour>(), Entry<ColourFade>(),  Entry<SpawnVelocity>(),
    Entry<NoEffect>(),          Entry<SpawnSize>(),         Entry<SizeOverTime>(),
    Entry<SpawnAcceleration>(), Entry<PointForce>(),        Entry<SpawnRotation>(),
    Entry<SpawnRotationalVelocity>(), Entry<DistanceEmission>(), Entry<CircleCollision>(),
    Entry<StopZone>(),
};
// The table rows carry no id, so a row in the wrong place would silently run another kind's
// function. A new kind needs its row at the position of its id and a check here.
static_assert(Emission::kID == 0 && SpawnArea::kID == 1 && SpawnLifetime::kID == 2 && SpawnColour::kID == 3 &&
              ColourFade::kID == 4 && SpawnVelocity::kID == 5 && NoEffect::kID == 6 && SpawnSize::kID == 7 &&
              SizeOverTime::kID == 8 && SpawnAcceleration::kID == 9 && PointForce::kID == 10 &&
              SpawnRotation::kID == 11 && SpawnRotationalVelocity::kID == 12 && DistanceEmission::kID == 13 &&
              CircleCollision::kID == 14 && StopZone::kID == 15);

} // namespace

// No range check: the id must have passed IsKnownID.
eAffectorPhase ParticleAffector::GetPhase(uint32_t id) { return kKinds[id].mePhase; }

ParticleAffector ParticleAffector::MakeDefault(uint32_t id) {
    ParticleAffector affector;
    affector.mnID = static_cast<int>(id);
    affector.mpFunction = kKinds[id].mpFunction;
    if (kKinds[id].mpSetDefaults) kKinds[id].mpSetDefaults(affector);
    return affector;
}

// Returns null for an unknown id and for a kind the list already holds, so a phase has at most one
// affector of a kind added this way. The pointer is valid only until the list grows again.
ParticleAffector* ParticleAffector::AddToEmitter(Emitter& emitter, uint32_t id) {
    if (!IsKnownID(id)) return nullptr;
    AutoArray<ParticleAffector>& list = emitter.GetAffectors(GetPhase(id));
    for (const ParticleAffector& affector : list)
        if (affector.GetID() == static_cast<int>(id)) return nullptr;
    return &list.EmplaceBack(MakeDefault(id));
}

// Saves the 16 data bytes as two integers and the reserve as a third, so floats come back bit for
// bit. On a little-endian machine, a float 1.0 in the first four bytes with zeros after it gives
// 1065353216.
void ParticleAffector::Serialise(TextSerialiser& serial) const {
    uint64_t low = 0;
    uint64_t high = 0;
    uint32_t reserve = 0;
    std::memcpy(&low, mData, 8);
    std::memcpy(&high, mData + 8, 8);
    std::memcpy(&reserve, mReserve, 4);
    serial.InsertStartBlock("Affector");
    serial << static_cast<unsigned long long>(low) << static_cast<unsigned long long>(high)
           << static_cast<unsigned int>(reserve);
    serial.InsertEndBlock("Affector");
}

// Replaces the data only; the id and the function stay as MakeDefault set them.
void ParticleAffector::UnSerialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    unsigned long long low = 0;
    unsigned long long high = 0;
    unsigned int reserve = 0;
    serial >> low >> high >> reserve;
    std::memcpy(mData, &low, 8);
    std::memcpy(mData + 8, &high, 8);
    std::memcpy(mReserve, &reserve, 4);
    serial.ConsumeEndBlock();
}

void ParticleAffector::DiscardBlock(TextSerialiser& serial) {
    // Reading into a throwaway affector moves the stream past exactly one block, just as a real
    // read would.
    ParticleAffector ignored;
    ignored.UnSerialise(serial);
}

} // namespace Quorvane
