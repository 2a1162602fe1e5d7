// Makes a game object visible: a mesh, a shader (program pipeline), one texture
// slot per sampler of that shader and a list of uniform overrides that the game
// sets by name and that go up whenever this renderer is drawn. Base of the sprite
// and text renderers. The GraphicsSystem owns every instance in its pool; the
// mesh, shader and textures belong to their resource systems.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/AutoArray.h"
#include "foundation/OString.h"
#include "foundation/StringHasher.h"
#include "foundation/Tuple.h"
#include "foundation/Variant.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "graphics/eUniform_t.h"
#include "objects/Component.h"
#include "objects/ComponentTypes.h"

namespace Quorvane {

class DrawBindings;

class Mesh;
class Shader;
class Texture;

class Renderer : public Component {
public:
    static constexpr uint32_t kFamily = TypeNumber(eComponentFamily::Renderer);
    static constexpr uint32_t kRealType = TypeNumber(eComponentType::Renderer);
    static constexpr bool kMatchRealType = false;

    using OverrideValue = Variant<int, bool, float, Math::Vector2, Math::Vector4>;
    // (uniform name, uniform type tag, value).
    using Override = Tuple<OString, Gfx::eUniform_t, OverrideValue>;
    // (sampler unit, texture or null).
    using TextureSlot = Tuple<unsigned int, Texture*>;

    // A new id, flags 0, no owner; the mesh "Quad" and the shader "Default Shader"
    // (either null when its system has none), one empty slot per sampler.
    Renderer();
    // A new id, the flags, no owner; the same mesh and shader; copies of the slots
    // and the overrides.
    Renderer(const Renderer& other);
    // A new id, the flags, no owner; takes the source's resources and lists.
    Renderer(Renderer&& other) noexcept;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() override;

    static const char* GetCompileName() { return "Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Renderer"; }
    // A copy in the GraphicsSystem's pool; null when that system does not exist.
    Component* Duplicate() const override;
    // The "Renderer" block: common values, shader, slots, overrides.
    void Serialise(TextSerialiser& serial) const override;
    // Reads the block, or its older form (a texture file name after the common values).
    void Unserialise(TextSerialiser& serial) override;

    // Rebuilds the slots from the shader's samplers; the unit-0 texture survives.
    // The current shader changes nothing; null means "Default Shader".
    void SetShader(Shader* shader);
    // A name no shader has gives "Default Shader".
    void SetShader(const std::string& name);
    Shader* GetShader() const { return mpShader; }
    void SetMesh(Mesh* mesh) { mpMesh = mesh; }
    // Null when no mesh has that name.
    void SetMesh(const std::string& name);
    Mesh* GetMesh() const { return mpMesh; }
    // Every slot of that unit gets the texture; no slot of that unit: nothing.
    void SetTexture(Texture* texture, unsigned int unit);
    // The texture of the first slot of that unit; null when none.
    Texture* GetTexture(unsigned int unit) const;
    const AutoArray<TextureSlot>& GetTextureSlots() const { return mTextures; }

    void SetTransparencyFlag(bool transparent);
    bool HasTransparency() const { return (mnFlags & eObjFlag_Transparent) != 0; }

    AutoArray<Override>& GetOverrides() { return mOverrides; }
    const AutoArray<Override>& GetOverrides() const { return mOverrides; }
    // Replaces the value of the override of that name when it holds a T; appends a
    // new override when none has the name; a name held with another type is ignored.
    template <typename T>
    void SetOverride(const char* name, const T& value);

    // Binds the mesh's vertex array and draws its indices with the draw mode.
    void Draw() const;
    // The same, binding through a pass's record of what is bound.
    void Draw(DrawBindings& bindings) const;

    // Renderers of every kind destroyed so far: a list of renderer pointers made
    // before the count changed may hold freed ones.
    static uint64_t GetDestroyedCount() { return snDestroyed; }

    // The shader name a headless engine read and could not resolve (written back
    // unchanged, since no shader exists there); empty otherwise.
    const OString& GetUnresolvedShaderName() const { return mStrShaderName; }

protected:
    const std::pair<OString, Gfx::eUniform_t>* FindUniformInShader(const char* name);
    // Drops the overrides whose uniform the shader lacks.
    void ResetOverride();

    Mesh* mpMesh = nullptr;
    Shader* mpShader = nullptr;
    AutoArray<TextureSlot> mTextures;
    AutoArray<Override> mOverrides;

private:
    static inline uint64_t snDestroyed = 0;

    // Headless only (no shader system content): what the block named, kept so
    // that writing gives it back. Slots as (unit, file name).
    OString mStrShaderName;
    AutoArray<Tuple<unsigned int, OString>> mSlotNames;

    void ReadSlot(unsigned int unit, const std::string& fileName);
};

template <typename T>
void Renderer::SetOverride(const char* name, const T& value) {
    const uint64_t hash = StringHasher(name);
    for (Override& entry : mOverrides) {
        if (entry.template Get<0>().id() != hash) continue;
        if (OverrideValue::IndexOf<T> == entry.template Get<2>().Index()) entry.template Get<2>() = value;
        return;
    }
    Gfx::eUniform_t tag = Gfx::eUniform_Float;
    if constexpr (std::is_same_v<T, bool>) tag = Gfx::eUniform_Bool;
    else if constexpr (std::is_same_v<T, int>) tag = Gfx::eUniform_Int;
    else if constexpr (std::is_same_v<T, Math::Vector2>) tag = Gfx::eUniform_Vec2;
    else if constexpr (std::is_same_v<T, Math::Vector4>) tag = Gfx::eUniform_Vec4;
    mOverrides.push_back(Override{{{OString(name)}, {tag}, {OverrideValue(value)}}});
}

} // namespace Quorvane
