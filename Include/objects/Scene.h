// The level in play: an id, a name and every GameObject by value in a slot pool
// (an object's address is valid until it is freed). The SceneSystem owns the one
// scene; objects are freed here at the end of the frame in which they were marked.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "foundation/AutoArray.h"
#include "foundation/MagicArray.h"
#include "foundation/OString.h"
#include "objects/GameObject.h"

namespace Quorvane {

class TextSerialiser;

class Scene {
public:
    // A new id, the name "Untitled", no objects.
    Scene();
    // Destroys the objects (their components and behaviours belong to others).
    ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    uint64_t GetID() const { return mnID; }
    void SetID(uint64_t id) { mnID = id; }
    const OString& GetName() const { return mStrName; }
    void SetName(const OString& name) { mStrName = name; }

    MagicArray<GameObject>& GetAllObjects() { return mObjects; }
    const MagicArray<GameObject>& GetAllObjects() const { return mObjects; }
    // A new object in the pool's first free slot.
    GameObject* CreateGameObject(uint64_t id = GameObject::kNoID) { return mObjects.Emplace(id); }

    // The first object in pool order with that id; null when none.
    GameObject* FindGameObject(uint64_t id) const;
    // While a scene is read and woken every owner and parent is looked up by id:
    // an index of the objects present makes those finds constant time instead of
    // a walk each. Objects made afterwards are still found (by the walk); the
    // index must be dropped before any object is freed or changes its id.
    void BuildIdIndex();
    void DropIdIndex() { mpIdIndex.reset(); }
    GameObject* FindGameObject(const OString& name) const;
    // The list that the tag search fills (reused by every search).
    AutoArray<GameObject*>& GetTagResults() { return mTagResults; }

    // For every active object that is not editor-only: its transform's Init, then
    // its behaviours' Init.
    void Init();
    // Frees the objects marked for removal. A freed object's surviving children
    // become roots at their world placement first, and a marked parent is never
    // reached after it was freed, whatever the pool order.
    void PostUpdate();
    // Marks every object (with its components and behaviours), then destroys them
    // all and empties the pool and the tag results.
    void Shutdown();

    // The opening of a scene file: its start line, then the scene id, the quoted
    // name and the object count.
    struct Header {
        uint64_t mnID = 0;
        OString mStrName;
        uint64_t mnCount = 0;
    };
    // Reads the opening into `header`. False when it is missing or damaged (no
    // start line at the top of the file, a value that does not parse or is
    // missing, a name without its closing quote, or nothing after it): such a
    // file is no scene, and nothing in it can be trusted.
    static bool ReadHeader(TextSerialiser& serial, Header& header);
    // Takes the header's id and name, then reads its count of objects. An id of 0
    // becomes a new id and an empty name "Untitled". Stops early at the end of the file.
    void Unserialise(TextSerialiser& serial, const Header& header);

private:
    uint64_t mnID;
    OString mStrName;
    MagicArray<GameObject> mObjects;
    AutoArray<GameObject*> mTagResults;
    std::unique_ptr<std::unordered_map<uint64_t, GameObject*>> mpIdIndex;
};

} // namespace Quorvane
