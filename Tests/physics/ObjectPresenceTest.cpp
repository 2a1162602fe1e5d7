// ObjectPresence: whether an ended contact's object is still the running scene's
// first object of its id, by walking the scene for the first questions of a pass
// and by a sorted id list after them.
#include <gtest/gtest.h>

#include <vector>

#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "physics/ObjectPresence.h"
#include "support/PhysicsTestWorld.h"

using Quorvane::GameObject;
using Quorvane::ObjectPresence;

namespace {

class ObjectPresenceTest : public QuorvaneTest::PhysicsTestWorld {};

} // namespace

TEST_F(ObjectPresenceTest, AnswersAsTheSceneDoesBeforeAndAfterSorting) {
    std::vector<GameObject*> objects;
    for (uint64_t id = 1; id <= 20; ++id) objects.push_back(GetScene().CreateGameObject(100 + id));
    ObjectPresence presence;
    // Enough questions to pass the walks and reach the sorted list.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < objects.size(); ++i) {
            EXPECT_TRUE(presence.IsThere(objects[i], 101 + i)) << i;
            EXPECT_FALSE(presence.IsThere(objects[i], 102 + i)) << "another id at that address";
            EXPECT_FALSE(presence.IsThere(nullptr, 101 + i));
        }
        EXPECT_TRUE(presence.IsThere(nullptr, 999)) << "no object of that id: null is what the scene finds";
        EXPECT_FALSE(presence.IsThere(objects[0], 999));
    }
}

TEST_F(ObjectPresenceTest, TheFirstObjectOfAnIdWinsAndNewObjectsAreSeen) {
    std::vector<GameObject*> objects;
    for (uint64_t id = 1; id <= 8; ++id) objects.push_back(GetScene().CreateGameObject(id));
    GameObject* twin = GetScene().CreateGameObject(3);
    ObjectPresence presence;
    for (int i = 0; i < 8; ++i) presence.IsThere(objects[0], 1);
    EXPECT_TRUE(presence.IsThere(objects[2], 3));
    EXPECT_FALSE(presence.IsThere(twin, 3)) << "the scene's walk finds the earlier object of the id";
    GameObject* late = GetScene().CreateGameObject(42);
    EXPECT_TRUE(presence.IsThere(late, 42)) << "an object made during the pass";
    presence.Reset();
    EXPECT_TRUE(presence.IsThere(late, 42));
}
