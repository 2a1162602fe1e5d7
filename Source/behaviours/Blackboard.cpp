#include "behaviours/Blackboard.h"

#include <type_traits>
#include <utility>

#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane::NeuralTree {

namespace {

constexpr size_t kInitialBuckets = 8;

template <typename V>
void Reset(Blackboard::Map<V>& map) {
    Blackboard::Map<V> fresh(kInitialBuckets);
    fresh.max_load_factor(1.0f);
    map.swap(fresh);
}

template <typename V>
void WriteEntries(TextSerialiser& serial, const Blackboard::Map<V>& map) {
    serial << static_cast<uint64_t>(map.size());
    for (const auto& [name, value] : map) {
        serial << name;
        if constexpr (std::is_same_v<V, Math::Vector4>) {
            for (unsigned lane = 0; lane < 4; ++lane)
                serial << value[lane];
        } else {
            serial << value;
        }
    }
}

// A vector is one value of four numbers: taken from the stream directly with the
// "," between them skipped, then one Validate. A separator that is not a "," (the
// value line ended inside the vector) is left alone, so the read never crosses into
// the next line.
Math::Vector4 ReadVector(TextSerialiser& serial) {
    float lanes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!serial.IsEndOfValues()) {
        for (int lane = 0; lane < 4; ++lane) {
            serial.Extract(lanes[lane]);
            if (lane < 3 && serial.Peek() == ',')
                serial.Ignore();
        }
    }
    serial.SetEndOfValues(!serial.Validate());
    return Math::Vector4(lanes[0], lanes[1], lanes[2], lanes[3]);
}

template <typename V>
V ReadValue(TextSerialiser& serial) {
    if constexpr (std::is_same_v<V, Math::Vector4>) {
        return ReadVector(serial);
    } else {
        V value{};
        serial >> value;
        return value;
    }
}

template <typename V>
void ReadEntries(TextSerialiser& serial, Blackboard::Map<V>& map, const char* kind) {
    uint64_t count = 0;
    serial >> count;
    for (uint64_t i = 0; i < count; ++i) {
        // Every entry is a name and a value on the value line; once the line has
        // ended, the count promised more than the block holds. Stopping here keeps a
        // damaged count (up to 2^64 - 1) from spinning or filling the map with
        // empty names.
        if (serial.IsEndOfValues()) {
            LoggerSystem::Log(eLogKind_Warning,
                              "Blackboard: the saved %s end after %llu of %llu entries; the rest are not restored\n",
                              kind, static_cast<unsigned long long>(i), static_cast<unsigned long long>(count));
            return;
        }
        // Names are always written quoted. A string read anywhere else takes
        // nothing from the line, so with a damaged count this loop would spin
        // on the same character for every promised entry.
        if (serial.Peek() != '"') {
            LoggerSystem::Log(eLogKind_Warning,
                              "Blackboard: the saved %s are damaged after %llu of %llu entries (no quoted name); "
                              "the rest are not restored\n",
                              kind, static_cast<unsigned long long>(i), static_cast<unsigned long long>(count));
            return;
        }
        OString name;
        serial >> name;
        V value = ReadValue<V>(serial);
        map[name] = std::move(value);
    }
}

} // namespace

Blackboard::Blackboard()
    : mPointers(kInitialBuckets), mBools(kInitialBuckets), mInts(kInitialBuckets), mFloats(kInitialBuckets),
      mDoubles(kInitialBuckets), mVectors(kInitialBuckets), mObjects(kInitialBuckets), mNames(kInitialBuckets) {}

void* Blackboard::GetPointer(const OString& name) const {
    const auto found = mPointers.find(name);
    return found != mPointers.end() ? found->second : nullptr;
}

bool Blackboard::GetBool(const OString& name) { return mBools.try_emplace(name, false).first->second; }
int32_t Blackboard::GetInt(const OString& name) { return mInts.try_emplace(name, 0).first->second; }
float Blackboard::GetFloat(const OString& name) { return mFloats.try_emplace(name, 0.0f).first->second; }
double Blackboard::GetDouble(const OString& name) { return mDoubles.try_emplace(name, 0.0).first->second; }

Math::Vector4 Blackboard::GetVector(OString name) {
    return mVectors.try_emplace(name, Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f)).first->second;
}

uint64_t Blackboard::GetObject(const OString& name) { return mObjects.try_emplace(name, kNoObject).first->second; }

OString Blackboard::GetString(OString name) {
    const auto found = mNames.find(name);
    if (found != mNames.end())
        return found->second;
    return mNames.emplace(std::move(name), OString("New Key")).first->second;
}

SharedPtr<Blackboard> Blackboard::Clone() const { return CreateShared<Blackboard>(*this); }

void Blackboard::ClearAll() {
    for (int32_t selector = 0; selector <= 7; ++selector)
        ClearSingle(static_cast<BlackBoardSelector>(selector));
}

void Blackboard::ClearSingle(BlackBoardSelector selector) {
    switch (selector) {
    case BlackBoardSelector::Pointers: Reset(mPointers); break;
    case BlackBoardSelector::Bools: Reset(mBools); break;
    case BlackBoardSelector::Ints: Reset(mInts); break;
    case BlackBoardSelector::Floats: Reset(mFloats); break;
    case BlackBoardSelector::Doubles: Reset(mDoubles); break;
    case BlackBoardSelector::Vectors: Reset(mVectors); break;
    case BlackBoardSelector::Objects: Reset(mObjects); break;
    case BlackBoardSelector::Names: Reset(mNames); break;
    }
}

void Blackboard::Serialise(TextSerialiser& serial) const {
    WriteEntries(serial, mBools);
    WriteEntries(serial, mInts);
    WriteEntries(serial, mFloats);
    WriteEntries(serial, mDoubles);
    WriteEntries(serial, mVectors);
    WriteEntries(serial, mObjects);
    WriteEntries(serial, mNames);
}

void Blackboard::Unserialise(TextSerialiser& serial) {
    ReadEntries(serial, mBools, "bools");
    ReadEntries(serial, mInts, "ints");
    ReadEntries(serial, mFloats, "floats");
    ReadEntries(serial, mDoubles, "doubles");
    ReadEntries(serial, mVectors, "vectors");
    ReadEntries(serial, mObjects, "objects");
    ReadEntries(serial, mNames, "names");
}

} // namespace Quorvane::NeuralTree
