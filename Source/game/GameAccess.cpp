/*
 * Gives game code short helpers over the engine's systems, objects and components, most of which
 * quietly do nothing or return null when the thing they need is absent. Calls usually run from a
 * system lookup or an object to its first component of a kind, and then act on that component.
 * Little is remembered between calls: a spawn position still waiting to be saved, and the set of
 * faults already reported. WriteSpawnPosition and ReadSpawnPosition share the first, FirstReport
 * uses the second, and ForgetRunState clears both.
 */
#include "game/GameAccess.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "behaviours/Blackboard.h"
#include "foundation/OString.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ShaderSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextEditor.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "objects/Component.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/SceneSystem.h"
#include "objects/eObjFlag.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "runtime/FileSystem.h"
#include "runtime/InputManager.h"
#include "runtime/LoggerSystem.h"
#include "runtime/SoundSystem.h"
#include "runtime/TimeSystem.h"

namespace Quorvane {

// Each system is looked up again on every call and not cached here, so the pointer belongs to the
// current engine instance. The helpers below test the result for null before using it.
InputManager* GameAccess::Input() { return EngineCore::GetInstance()->GetSystem<InputManager>(); }
SceneSystem* GameAccess::Scenes() { return EngineCore::GetInstance()->GetSystem<SceneSystem>(); }
SoundSystem* GameAccess::Sound() { return EngineCore::GetInstance()->GetSystem<SoundSystem>(); }
GraphicsSystem* GameAccess::Graphics() { return EngineCore::GetInstance()->GetSystem<GraphicsSystem>(); }
TimeSystem* GameAccess::Time() { return EngineCore::GetInstance()->GetSystem<TimeSystem>(); }
CollisionSystem* GameAccess::Collisions() { return EngineCore::GetInstance()->GetSystem<CollisionSystem>(); }
PhysicsSystem* GameAccess::Physics() { return EngineCore::GetInstance()->GetSystem<PhysicsSystem>(); }
DatabaseSystem* GameAccess::Database() { return EngineCore::GetInstance()->GetSystem<DatabaseSystem>(); }
FileSystem* GameAccess::Files() { return EngineCore::GetInstance()->GetSystem<FileSystem>(); }
const ShaderSystem* GameAccess::Shaders() { return EngineCore::GetInstance()->GetSubSystem<ShaderSystem>(); }

// Without a current scene the answer is null, and the scene system is not asked.
GameObject* GameAccess::Find(const char* name) {
    SceneSystem* scenes = Scenes();
    if (!scenes || !scenes->GetCurrentScenePtr()) return nullptr;
    return scenes->FindGameObject_cstr(name);
}

// Searches what GetAllChild returns, without recursing, and the first match in that order wins. A
// null child or owner is passed on as null, which IsNamed rejects.
GameObject* GameAccess::FindChild(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    for (Transform* child : parent->GetTransform().GetAllChild()) {
        GameObject* object = child ? child->GetOwner() : nullptr;
        if (IsNamed(object, name)) return object;
    }
    return nullptr;
}

// A null object matches no name, which FindChild relies on for missing children.
bool GameAccess::IsNamed(const GameObject* object, const char* name) {
    return object && object->GetName() == OString(name);
}

// kNoObject is what IdOf gives for a null object, so a stored "nothing" comes back as null without
// a scene search.
GameObject* GameAccess::FindByID(uint64_t id) {
    const SceneSystem* scenes = Scenes();
    if (!scenes || !scenes->GetCurrentScenePtr() || id == NeuralTree::Blackboard::kNoObject) return nullptr;
    return scenes->FindGameObject(id);
}

// FindByID ignores the removal flag; use this one when an object already marked for removal must
// count as gone.
GameObject* GameAccess::FindLive(uint64_t id) {
    GameObject* object = FindByID(id);
    return object && !IsMarkedForRemoval(*object) ? object : nullptr;
}

uint64_t GameAccess::IdOf(const GameObject* object) {
    return object ? object->GetID() : NeuralTree::Blackboard::kNoObject;
}

bool GameAccess::IsMarkedForRemoval(const GameObject& object) { return (object.GetFlags() & eObjFlag_Remove) != 0; }

// Accepts null, as do the two lookups below, so callers can pass on the result of a search
// unchecked.
SpriteRenderer* GameAccess::FirstSprite(const GameObject* object) {
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

TextRenderer* GameAccess::FirstText(const GameObject* object) {
    return object ? object->GetComponent<TextRenderer>() : nullptr;
}

AudioSource* GameAccess::FirstSound(const GameObject* object) {
    return object ? object->GetComponent<AudioSource>() : nullptr;
}

// Sets the same absolute alpha on the object and on its children; it is not multiplied down the
// hierarchy. An object without a sprite still passes the alpha on to its children.
void GameAccess::SetSpriteAlphaWithChildren(GameObject* object, float alpha) {
    if (!object) return;
    if (SpriteRenderer* sprite = FirstSprite(object)) sprite->SetAlpha(alpha);
    for (Transform* child : object->GetTransform().GetAllChild())
        if (SpriteRenderer* sprite = FirstSprite(child ? child->GetOwner() : nullptr)) sprite->SetAlpha(alpha);
}

void GameAccess::SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void GameAccess::SetActive(Component* component, bool active) {
    // Component::SetActive itself leaves a component marked for removal alone.
    if (component) component->SetActive(active);
}

void GameAccess::PlaceAt(GameObject& object, float x, float y) {
    // Read first so that the other components, depth included, are written back unchanged.
    Math::Vector4 position = object.GetTransform().GetGlobalPosition();
    position[0] = x;
    position[1] = y;
    object.GetTransform().SetGlobalPosition(position);
}

// Applies the parent's matrix only, not the transform's own; without a parent the vector is
// returned as it is.
Math::Vector4 GameAccess::ThroughParent(const Transform& transform, const Math::Vector4& v) {
    return transform.GetParent() ? transform.GetParent()->GetTransformMatrix() * v : v;
}

// An empty secondsPerFrame leaves the sprite's speed alone, which is not the same as passing 0.
void GameAccess::StartAnimation(SpriteRenderer* sprite, const char* name, std::optional<float> secondsPerFrame,
                                bool bStopFirst) {
    if (!sprite) return;
    if (bStopFirst) sprite->Stop();
    sprite->SetAnimation(name);
    if (secondsPerFrame) sprite->SetSpeed(*secondsPerFrame);
    sprite->Play();
}

void GameAccess::StartAnimation(GameObject& object, const char* name, std::optional<float> secondsPerFrame) {
    StartAnimation(FirstSprite(&object), name, secondsPerFrame);
}

void GameAccess::StartAnimation(SpriteRenderer* sprite, unsigned int sheet, std::optional<float> secondsPerFrame,
                                bool bStopFirst) {
    if (!sprite) return;
    if (bStopFirst) sprite->Stop();
    sprite->SetAnimation(sheet);
    if (secondsPerFrame) sprite->SetSpeed(*secondsPerFrame);
    sprite->Play();
}

// False without a sprite, so code waiting for the end on such an object would go on waiting.
bool GameAccess::AnimationEnded(const GameObject* object) {
    const SpriteRenderer* sprite = FirstSprite(object);
    return sprite && !sprite->IsPlaying();
}

void GameAccess::PlaySound(GameObject* object, const char* file, std::optional<float> volume) {
    AudioSource* source = FirstSound(object);
    if (!source) return;
    source->Stop();
    source->ChangeAudio(file);
    if (volume) source->SetVolume(*volume);
    source->Play();
}

// A negative number means "leave this setting alone", while 0 is applied. With volume 0.5,
// frequency -1 and pitch 0, volume and pitch are set and frequency is kept.
void GameAccess::PlayTuned(AudioSource* source, const char* file, float volume, float frequency, float pitch,
                           float pitchAfterPlay) {
    if (!source) return;
    source->Stop();
    if (volume >= 0.0f) source->SetVolume(volume);
    if (frequency >= 0.0f) source->SetFrequency(frequency);
    if (pitch >= 0.0f) source->SetPitch(pitch);
    // Without a file the call only stops the source and retunes it; pitchAfterPlay is then
    // ignored.
    if (!file) return;
    source->ChangeAudio(file);
    source->Play();
    // Replaces the pitch set above once playback has been requested: pitch 1 with pitchAfterPlay
    // 0.8 leaves the source at 0.8.
    if (pitchAfterPlay >= 0.0f) source->SetPitch(pitchAfterPlay);
}

void GameAccess::StopSound(GameObject* object) {
    if (AudioSource* source = FirstSound(object)) source->Stop();
}

void GameAccess::SetTimeScale(float scale) {
    if (TimeSystem* time = Time()) time->SetTimeScale(scale);
}

void GameAccess::SetIgnore(eColLayer a, eColLayer b, bool ignore) {
    if (CollisionSystem* collision = Collisions()) collision->SetIgnore(a, b, ignore);
}

DataSheet* GameAccess::AppData() {
    DatabaseSystem* database = Database();
    return database ? database->GetAppDataSheet() : nullptr;
}

// Compares the text, not the pointers, and skips null names. ReadSpawnPosition uses it to tell a
// missing key from a stored value.
bool GameAccess::SheetHas(const DataSheet& sheet, const char* name) {
    for (const char* element : sheet.GetAllNames())
        if (element && std::strcmp(element, name) == 0) return true;
    return false;
}

// On false no field has been written. Keys are not checked with SheetHas, so true says that the
// sheet was there, not that it held each key.
bool GameAccess::ReadSheet(const char* sheet, std::initializer_list<SheetKey> keys) {
    DatabaseSystem* database = Database();
    if (!database || !database->OpenData(OString(sheet))) return false;
    const DataSheet* data = database->GetDatabase(OString(sheet));
    if (!data) return false;
    for (const SheetKey& key : keys) *key.mpField = data->GetElement<float>(OString(key.mpKey));
    return true;
}

namespace {

// A start position that the sheet could not keep: held for the engine that wrote it.
struct SpawnHandOver {
    // Only compared, never dereferenced: a position written under another engine instance is
    // ignored.
    const EngineCore* mpEngine = nullptr;
    float mfX = 0.0f;
    float mfY = 0.0f;
};
std::optional<SpawnHandOver> gSpawnHandOver;
// Holds copies of the texts, so equal messages from different buffers count as one.
std::set<std::string> gReported;

// NaN and infinities fail; the bound itself passes, on either side of zero.
bool IsPlace(float value) { return std::isfinite(value) && std::fabs(value) <= GameAccess::kWorldBound; }

} // namespace

void GameAccess::WriteSpawnPosition(float x, float y) {
    // Held until the sheet has it: a read-only or full per-user folder must not send
    // the hero to the last level's coordinates.
    gSpawnHandOver = SpawnHandOver{EngineCore::GetInstance(), x, y};
    DataSheet* sheet = AppData();
    // Returning here leaves the hand-over set, so ReadSpawnPosition still finds the new position
    // in memory.
    if (!sheet || !sheet->OpenSheet()) return;
    // Removed first, so they are stored as floats whatever type they had.
    sheet->RemoveElement(OString("SpawnPositionX"));
    sheet->RemoveElement(OString("SpawnPositionY"));
    sheet->SetElement<float>(OString("SpawnPositionX"), x);
    sheet->SetElement<float>(OString("SpawnPositionY"), y);
    // The failed save has said why on its own line.
    if (sheet->CloseSheet(true)) gSpawnHandOver.reset();
}

// True only the first time a text is seen since the last ForgetRunState. Null and the empty string
// share one entry.
bool GameAccess::FirstReport(const char* fault) { return gReported.insert(fault ? fault : "").second; }

void GameAccess::ForgetRunState() {
    gSpawnHandOver.reset();
    gReported.clear();
}

// Takes the scene's own spawn in `point` and overwrites x and y at most. An unsaved hand-over
// comes first, then the sheet, and otherwise the point stays as it came.
void GameAccess::ReadSpawnPosition(Math::Vector4& point) {
    // Reading does not use up the hand-over, so repeated reads agree until a save succeeds or the
    // run state is forgotten.
    if (gSpawnHandOver && gSpawnHandOver->mpEngine == EngineCore::GetInstance()) {
        point[0] = gSpawnHandOver->mfX;
        point[1] = gSpawnHandOver->mfY;
        return;
    }
    DataSheet* sheet = AppData();
    if (!sheet) return;
    sheet->CloseSheet(true);
    if (!sheet->OpenSheet()) return;
    const char* const keys[2] = {"SpawnPositionX", "SpawnPositionY"};
    // Both values are gathered before `point` is touched, so a bad one rejects the pair: X 120
    // with Y NaN changes nothing. A missing key is different: with no X and Y 40, only Y changes.
    float values[2] = {point[0], point[1]};
    bool held[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        // A coordinate the sheet does not hold keeps the scene's own, rather than
        // sending the hero to 0.
        if (!SheetHas(*sheet, keys[i])) continue;
        held[i] = true;
        values[i] = sheet->GetElement<float>(OString(keys[i]));
        if (IsPlace(values[i])) continue;
        const OString& path = sheet->GetOpened();
        LoggerSystem::Log(eLogKind_Error,
                          "Game: \"%s\" key \"%s\" holds %g, which is no place in the world; the hero starts at "
                          "the scene's own spawn\n",
                          path.length() ? path.c_str() : "", keys[i], double(values[i]));
        return;
    }
    for (int i = 0; i < 2; ++i)
        if (held[i]) point[i] = values[i];
}

// Copies the target's height only, so the selector keeps its own x and depth.
void GameAccess::MoveSelectorTo(GameObject* selector, const GameObject* target) {
    if (!selector || !target) return;
    Math::Vector4 position = selector->GetTransform().GetGlobalPosition();
    position[1] = target->GetTransform().GetGlobalPosition()[1];
    selector->GetTransform().SetGlobalPosition(position);
}

void GameAccess::Highlight(GameObject* button, bool highlighted) {
    if (TextRenderer* text = FirstText(button))
        text->ChangeState(highlighted ? TextEditor::eTextState_Highlighted : TextEditor::eTextState_Normal);
}

} // namespace Quorvane
