// Scene builders shared by tests and benchmarks: a generated scene of n objects
// in small hierarchies, each carrying components of several pooled types. Needs a
// running ObjectsEngine (the component systems own the pools). Header-only.
#pragma once

#include <cstdint>
#include <string>

#include "behaviours/AiController.h"
#include "graphics/Camera.h"
#include "graphics/SpriteRenderer.h"
#include "objects/AudioSource.h"
#include "objects/ComponentDonor.h"
#include "objects/GameObject.h"
#include "objects/Scene.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"

namespace QuorvaneTest {

template <typename T>
T* AttachNew(Quorvane::GameObject& object) {
    T* component = Quorvane::ComponentDonor<T>::GetDonor()->CreateComponent();
    component->SetFlags(Quorvane::eObjFlag_Active);
    object.AddComponent(component);
    return component;
}

// Objects "Object_0" ... with ids 1000 + i, in groups of four: a root and a chain
// of three below it. Every object has a sprite renderer; roots add a rigid body and
// a box, the others alternate between an AI controller and an audio source, and
// every 100th root a camera.
inline void BuildGeneratedScene(Quorvane::Scene& scene, uint32_t count) {
    Quorvane::GameObject* previous = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        Quorvane::GameObject& object = *scene.CreateGameObject(1000 + i);
        object.SetName(OString(("Object_" + std::to_string(i)).c_str()));
        object.SetFlag(Quorvane::eObjFlag_Active);
        object.SetTag(static_cast<Quorvane::Tags>(i % 3 == 0 ? 0x10 : 0x1)); // "Enemy" or "Untagged"
        Quorvane::Transform& transform = object.GetTransform();
        transform.SetPosition(static_cast<float>(i % 100) * 16.0f, static_cast<float>(i / 100) * 16.0f, 0.0f);
        transform.SetScale(1.0f + (i % 4) * 0.5f, 1.0f, 1.0f);
        AttachNew<Quorvane::SpriteRenderer>(object);
        if (i % 4 == 0) {
            AttachNew<Quorvane::RigidBody>(object);
            AttachNew<Quorvane::AABB>(object);
            if (i % 400 == 0) AttachNew<Quorvane::Camera>(object);
        } else {
            transform.SetParent(&previous->GetTransform());
            if (i % 2)
                AttachNew<Quorvane::AiController>(object);
            else
                AttachNew<Quorvane::AudioSource>(object);
        }
        previous = &object;
    }
}

} // namespace QuorvaneTest
