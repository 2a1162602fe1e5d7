// What the interface and level behaviours share of the engine, written once: the
// systems they reach, look-ups by name, the first sprite or text of an object, the
// three-call one-shot sound, the menus' highlight and selector moves, and the spawn
// position handed to the next scene. Static functions only; owns nothing.
#pragma once

#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

class GameObject;
class GraphicsSystem;
class InputManager;
class SceneSystem;
class SoundSystem;
class SpriteRenderer;
class TextRenderer;
class TimeSystem;

class GameAccess {
public:
    static InputManager* Input();
    static SceneSystem* Scenes();
    static SoundSystem* Sound();
    static GraphicsSystem* Graphics();
    static TimeSystem* Time();
    static BehaviourSystem* Behaviours() { return EngineCore::GetInstance()->GetSystem<BehaviourSystem>(); }

    // The first object of the current scene with that name; null when none (or no scene).
    static GameObject* Find(const char* name);
    // The first direct child of the object with that name; null when none.
    static GameObject* FindChild(GameObject* parent, const char* name);
    // Whether the object's name is the literal (hash comparison).
    static bool IsNamed(const GameObject* object, const char* name);

    // A named message to every behaviour of the object; nothing for a null object.
    template <typename... Args>
    static void Send(GameObject* target, const char* name, Args&&... args) {
        BehaviourSystem* behaviours = Behaviours();
        if (behaviours && target) behaviours->SendMessage(target, name, std::forward<Args>(args)...);
    }

    // The first sprite (real type 7) or text renderer (real type 8); null when none.
    static SpriteRenderer* FirstSprite(const GameObject* object);
    static TextRenderer* FirstText(const GameObject* object);
    // The alpha of the object's first sprite onto it and its direct children's first
    // sprites, each when present.
    static void SetSpriteAlphaWithChildren(GameObject* object, float alpha);
    // Switches the object active or inactive when it exists.
    static void SetActive(GameObject* object, bool active);

    // Stop, ChangeAudio(file), Play on the object's first AudioSource; nothing
    // without object or source.
    static void PlayOneShot(GameObject* object, const char* file);

    // The selector keeps its global x and z and takes the target's global y;
    // nothing unless both exist.
    static void MoveSelectorTo(GameObject* selector, const GameObject* target);
    // Text state 1 (highlighted) or 0 (normal) on the button's first text renderer.
    static void Highlight(GameObject* button, bool highlighted);

    // Writes the start position of the next scene into the application-data sheet:
    // opens it, removes "SpawnPositionX" and "SpawnPositionY", sets them as floats
    // (world units) and closes it with saving. Nothing when the sheet cannot be opened.
    static void WriteSpawnPosition(float x, float y);
};

} // namespace Quorvane
