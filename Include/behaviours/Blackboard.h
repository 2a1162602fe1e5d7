// The shared memory of one AI: named values of eight fixed types through which an
// enemy's behaviour tells its behaviour-tree tasks what it knows and the tasks leave
// their results. One blackboard is shared through SharedPtr by the AiController, its
// BehaviourTree and every task of the tree. Reads never fail: a name never written
// reads as the type's default, which is stored (except for pointers).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "foundation/OString.h"
#include "foundation/SharedPtr.h"
#include "foundation/Vector4.h"

namespace Quorvane {

class TextSerialiser;

namespace NeuralTree {

// The eight maps, in the order of the saved form.
enum class BlackBoardSelector : int32_t {
    Pointers = 0,
    Bools = 1,
    Ints = 2,
    Floats = 3,
    Doubles = 4,
    Vectors = 5,
    Objects = 6,
    Names = 7,
};

class Blackboard {
public:
    // Hashed by the key's cached FNV-1a hash, compared by hash.
    template <typename V>
    using Map = std::unordered_map<OString, V>;

    // "No object": the GameObject id every unknown object name reads as.
    static constexpr uint64_t kNoObject = ~uint64_t{0};

    Blackboard();
    Blackboard(const Blackboard&) = default;
    Blackboard& operator=(const Blackboard&) = default;
    ~Blackboard() = default;

    // Setters insert or overwrite.
    void SetPointer(const OString& name, void* value) { mPointers[name] = value; }
    void SetBool(const OString& name, bool value) { mBools[name] = value; }
    void SetInt(const OString& name, int32_t value) { mInts[name] = value; }
    void SetFloat(const OString& name, float value) { mFloats[name] = value; }
    void SetDouble(const OString& name, double value) { mDoubles[name] = value; }
    void SetVector(const OString& name, const Math::Vector4& value) { mVectors[name] = value; }
    void SetObject(const OString& name, uint64_t id) { mObjects[name] = id; }
    void SetString(const OString& name, OString value) { mNames[name] = static_cast<OString&&>(value); }

    // Getters: a name not present is stored with the default first, except the
    // pointer, which reads null without storing anything.
    void* GetPointer(const OString& name) const;
    bool GetBool(const OString& name);
    int32_t GetInt(const OString& name);
    float GetFloat(const OString& name);
    double GetDouble(const OString& name);
    Math::Vector4 GetVector(OString name);             // default (0, 0, 0, 0)
    uint64_t GetObject(const OString& name);           // default kNoObject
    OString GetString(OString name);                   // default "New Key"

    // Whether the name is present in that type's map; never inserts.
    bool HasPointer(const OString& name) const { return mPointers.count(name) != 0; }
    bool HasBool(const OString& name) const { return mBools.count(name) != 0; }
    bool HasInt(const OString& name) const { return mInts.count(name) != 0; }
    bool HasFloat(const OString& name) const { return mFloats.count(name) != 0; }
    bool HasDouble(const OString& name) const { return mDoubles.count(name) != 0; }
    bool HasVector(const OString& name) const { return mVectors.count(name) != 0; }
    bool HasObject(OString name) const { return mObjects.count(name) != 0; }
    bool HasString(const OString& name) const { return mNames.count(name) != 0; }

    Map<void*>& GetMapToPointers() { return mPointers; }
    Map<bool>& GetMapToBools() { return mBools; }
    Map<int32_t>& GetMapToInts() { return mInts; }
    Map<float>& GetMapToFloats() { return mFloats; }
    Map<double>& GetMapToDoubles() { return mDoubles; }
    Map<Math::Vector4>& GetMapToVectors() { return mVectors; }
    Map<uint64_t>& GetMapToObjs() { return mObjects; }
    Map<OString>& GetMapToNames() { return mNames; }

    // A new blackboard (one pool block) holding a copy of all eight maps.
    SharedPtr<Blackboard> Clone() const;

    // Empties every map.
    void ClearAll();
    // Empties one map and gives it its initial buckets again; a selector outside
    // 0..7 does nothing.
    void ClearSingle(BlackBoardSelector selector);

    // Writes values only, continuing the enclosing block's value line: for the bools,
    // ints, floats, doubles, vectors, objects and names in that order, the entry
    // count and then each entry's quoted name and value. Pointers are not saved.
    void Serialise(TextSerialiser& serial) const;
    // Reads that sequence; read entries overwrite entries of the same name, others
    // are kept. A damaged or truncated block stops at the end of its value line (a
    // count that promises more entries than the line holds is logged).
    void Unserialise(TextSerialiser& serial);

private:
    Map<void*> mPointers;
    Map<bool> mBools;
    Map<int32_t> mInts;
    Map<float> mFloats;
    Map<double> mDoubles;
    Map<Math::Vector4> mVectors;
    Map<uint64_t> mObjects;
    Map<OString> mNames;
};

} // namespace NeuralTree
} // namespace Quorvane
