// What the game's behaviours share of the engine, written once: the systems they
// reach, look-ups by name and by id, messages, the first sprite or text of an
// object, sounds and sprite animations started in one call, the collision layer
// switch, the data-sheet reads and writes, and the menus' highlight and selector
// moves. Static functions only; owns nothing. A subsystem keeps only what is its
// own (the enemies' EnemyAccess, the skills' SkillSupport).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include "behaviours/BehaviourSystem.h"
#include "foundation/AutoArray.h"
#include "foundation/Vector4.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/eColLayer.h"
#include "runtime/EngineCore.h"

namespace Quorvane {

class AudioSource;
class CollisionSystem;
class Component;
class DataSheet;
class DatabaseSystem;
class FileSystem;
class GraphicsSystem;
class InputManager;
class PhysicsSystem;
class SceneSystem;
class ShaderSystem;
class SoundSystem;
class SpriteRenderer;
class TextRenderer;
class TimeSystem;

class GameAccess {
public:
    // The engine's systems; each null when the engine has none.
    static InputManager* Input();
    static SceneSystem* Scenes();
    static SoundSystem* Sound();
    static GraphicsSystem* Graphics();
    static TimeSystem* Time();
    static BehaviourSystem* Behaviours() { return EngineCore::GetInstance()->GetSystem<BehaviourSystem>(); }
    static CollisionSystem* Collisions();
    static PhysicsSystem* Physics();
    static DatabaseSystem* Database();
    static FileSystem* Files();
    static const ShaderSystem* Shaders();

    // The first object of the current scene with that name; null when none (or no scene).
    static GameObject* Find(const char* name);
    // The first direct child of the object with that name; null when none.
    static GameObject* FindChild(GameObject* parent, const char* name);
    // Whether the object's name is the literal (hash comparison).
    static bool IsNamed(const GameObject* object, const char* name);
    // The object of the current scene with that id; null for none (also for the
    // all-ones id of a Blackboard key never written).
    static GameObject* FindByID(uint64_t id);
    // The same, but null too for an object marked for removal.
    static GameObject* FindLive(uint64_t id);
    // The object's id; the all-ones id (no object) for null.
    static uint64_t IdOf(const GameObject* object);
    static bool IsMarkedForRemoval(const GameObject& object);

    // A named message to every behaviour of the object; nothing for a null object.
    template <typename... Args>
    static void Send(GameObject* target, const char* name, Args&&... args) {
        BehaviourSystem* behaviours = Behaviours();
        if (behaviours && target) behaviours->SendMessage(target, name, std::forward<Args>(args)...);
    }
    // The message to the object of the current scene with that name (see Find).
    template <typename... Args>
    static void SendTo(const char* objectName, const char* name, Args&&... args) {
        Send(Find(objectName), name, std::forward<Args>(args)...);
    }
    // The message to every object of the scene.
    template <typename... Args>
    static void SendToAll(const char* name, Args&&... args) {
        if (BehaviourSystem* behaviours = Behaviours()) behaviours->SendMessageToAll(name, std::forward<Args>(args)...);
    }
    // The same message to every direct child object of parent, in the order of its
    // transform's child list (grandchildren are not addressed).
    template <typename... Args>
    static void SendToChildren(GameObject* parent, const char* name, const Args&... args) {
        if (!parent) return;
        // A handler may re-parent or destroy: walk a copy of the list.
        const AutoArray<Transform*> children = parent->GetTransform().GetAllChild();
        for (Transform* child : children)
            if (child) Send(child->GetOwner(), name, args...);
    }

    // The first sprite, text renderer or AudioSource; null when none (or for a null object).
    static SpriteRenderer* FirstSprite(const GameObject* object);
    static TextRenderer* FirstText(const GameObject* object);
    static AudioSource* FirstSound(const GameObject* object);
    // The alpha of the object's first sprite onto it and its direct children's first
    // sprites, each when present.
    static void SetSpriteAlphaWithChildren(GameObject* object, float alpha);
    // Switches the object or the component active or inactive when it exists (a
    // component marked for removal stays as it is).
    static void SetActive(GameObject* object, bool active);
    static void SetActive(Component* component, bool active);
    // The object's global x and y (world units); its z stays.
    static void PlaceAt(GameObject& object, float x, float y);
    // The parent's world matrix times v, or v for a root.
    static Math::Vector4 ThroughParent(const Transform& transform, const Math::Vector4& v);

    // Stop, SetAnimation(name), SetSpeed(secondsPerFrame) when given, Play on the
    // sprite (or the object's first sprite); nothing without one. With bStopFirst
    // false the sprite is not stopped first, so a name it lacks leaves its frame
    // timer running.
    static void StartAnimation(SpriteRenderer* sprite, const char* name,
                               std::optional<float> secondsPerFrame = std::nullopt, bool bStopFirst = true);
    static void StartAnimation(GameObject& object, const char* name,
                               std::optional<float> secondsPerFrame = std::nullopt);
    // The same with the sheet by its number.
    static void StartAnimation(SpriteRenderer* sprite, unsigned int sheet,
                               std::optional<float> secondsPerFrame = std::nullopt, bool bStopFirst = true);
    // Whether the object's first sprite has stopped playing (a sheet that does not
    // loop has shown its last frame); false without object or sprite.
    static bool AnimationEnded(const GameObject* object);

    // A value of PlayTuned that keeps what the source has.
    static constexpr float kKeep = -1.0f;
    // Stop, ChangeAudio(file), SetVolume(volume) when given, Play on the object's
    // first AudioSource; nothing without object or source.
    static void PlaySound(GameObject* object, const char* file, std::optional<float> volume = std::nullopt);
    // Stop; then SetVolume, SetFrequency and SetPitch for each value that is not
    // negative; then, for a file, ChangeAudio(file), Play and SetPitch(pitchAfterPlay)
    // when that is not negative. Nothing without a source. The sound system serves
    // the start at its next update, so a pitch set after Play is the one it starts at.
    static void PlayTuned(AudioSource* source, const char* file, float volume, float frequency = kKeep,
                          float pitch = kKeep, float pitchAfterPlay = kKeep);
    // Stop on the object's first AudioSource, when both exist.
    static void StopSound(GameObject* object);
    // The time scale (1 is real time) when the engine has a time system.
    static void SetTimeScale(float scale);

    // The collision system's switch of one layer pair.
    static void SetIgnore(eColLayer a, eColLayer b, bool ignore);

    // The application-data sheet; null without a database.
    static DataSheet* AppData();
    // Whether the sheet holds an element of that name.
    static bool SheetHas(const DataSheet& sheet, const char* name);
    // Opens the data sheet and reads each key into its field, 0 for a key the sheet
    // lacks. False, and nothing changed, when no sheet of that name is registered.
    struct SheetKey {
        const char* mpKey;
        float* mpField;
    };
    static bool ReadSheet(const char* sheet, std::initializer_list<SheetKey> keys);
    // Writes the start position of the next scene into the application-data sheet:
    // opens it, removes "SpawnPositionX" and "SpawnPositionY", sets them as floats
    // (world units) and closes it with saving. When the sheet cannot be opened or
    // saved the position is still kept in memory for the running game, so the next
    // scene starts the hero there all the same.
    static void WriteSpawnPosition(float x, float y);
    // No level reaches further than some 21 000 units from the origin; a stored
    // coordinate past this is damage, not a place.
    static constexpr float kWorldBound = 1.0e6f;
    // The start position handed over to this scene, into point's x and y: the one
    // kept in memory when the last write of this run could not be saved, else the
    // sheet's (each coordinate the sheet holds; the sheet is left open). A stored
    // pair with a coordinate that is not finite or lies beyond kWorldBound is
    // refused with one line naming the file and key, and point keeps the scene's own.
    static void ReadSpawnPosition(Math::Vector4& point);
    // True the first time in this run that a fault of that name is reported: a
    // damaged file read again and again is reported once.
    static bool FirstReport(const char* fault);
    // Forgets what the running game keeps in memory: a position held for the next
    // scene and the faults already reported (a test's fresh start).
    static void ForgetRunState();

    // The selector keeps its global x and z and takes the target's global y;
    // nothing unless both exist.
    static void MoveSelectorTo(GameObject* selector, const GameObject* target);
    // Text state 1 (highlighted) or 0 (normal) on the button's first text renderer.
    static void Highlight(GameObject* button, bool highlighted);
};

} // namespace Quorvane
