#include "game/interface/GameAccess.h"

#include "foundation/OString.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextEditor.h"
#include "graphics/TextRenderer.h"
#include "objects/AudioSource.h"
#include "objects/DataSheet.h"
#include "objects/DatabaseSystem.h"
#include "objects/GameObject.h"
#include "objects/SceneSystem.h"
#include "runtime/InputManager.h"
#include "runtime/SoundSystem.h"
#include "runtime/TimeSystem.h"

namespace Quorvane {

InputManager* GameAccess::Input() { return EngineCore::GetInstance()->GetSystem<InputManager>(); }
SceneSystem* GameAccess::Scenes() { return EngineCore::GetInstance()->GetSystem<SceneSystem>(); }
SoundSystem* GameAccess::Sound() { return EngineCore::GetInstance()->GetSystem<SoundSystem>(); }
GraphicsSystem* GameAccess::Graphics() { return EngineCore::GetInstance()->GetSystem<GraphicsSystem>(); }
TimeSystem* GameAccess::Time() { return EngineCore::GetInstance()->GetSystem<TimeSystem>(); }

GameObject* GameAccess::Find(const char* name) {
    SceneSystem* scenes = Scenes();
    if (!scenes || !scenes->GetCurrentScenePtr()) return nullptr;
    return scenes->FindGameObject_cstr(name);
}

GameObject* GameAccess::FindChild(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    for (Transform* child : parent->GetTransform().GetAllChild()) {
        GameObject* object = child ? child->GetOwner() : nullptr;
        if (IsNamed(object, name)) return object;
    }
    return nullptr;
}

bool GameAccess::IsNamed(const GameObject* object, const char* name) {
    return object && object->GetName() == OString(name);
}

SpriteRenderer* GameAccess::FirstSprite(const GameObject* object) {
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

TextRenderer* GameAccess::FirstText(const GameObject* object) {
    return object ? object->GetComponent<TextRenderer>() : nullptr;
}

void GameAccess::SetSpriteAlphaWithChildren(GameObject* object, float alpha) {
    if (!object) return;
    if (SpriteRenderer* sprite = FirstSprite(object)) sprite->SetAlpha(alpha);
    for (Transform* child : object->GetTransform().GetAllChild())
        if (SpriteRenderer* sprite = FirstSprite(child ? child->GetOwner() : nullptr)) sprite->SetAlpha(alpha);
}

void GameAccess::SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void GameAccess::PlayOneShot(GameObject* object, const char* file) {
    AudioSource* source = object ? object->GetComponent<AudioSource>() : nullptr;
    if (!source) return;
    source->Stop();
    source->ChangeAudio(file);
    source->Play();
}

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

void GameAccess::WriteSpawnPosition(float x, float y) {
    DatabaseSystem* database = EngineCore::GetInstance()->GetSystem<DatabaseSystem>();
    DataSheet* sheet = database ? database->GetAppDataSheet() : nullptr;
    if (!sheet || !sheet->OpenSheet()) return;
    // Removed first, so they are stored as floats whatever type they had.
    sheet->RemoveElement(OString("SpawnPositionX"));
    sheet->RemoveElement(OString("SpawnPositionY"));
    sheet->SetElement<float>(OString("SpawnPositionX"), x);
    sheet->SetElement<float>(OString("SpawnPositionY"), y);
    sheet->CloseSheet(true);
}

} // namespace Quorvane
