/*
 * Ties a mesh, a shader, textures and uniform overrides into a drawable component and saves them
 * as text. The shader decides the texture slots, one per sampler, so it must be set before
 * textures are. The mesh, shader and textures are held by pointer and looked up in their systems.
 * When no shader can be found, the shader and texture names from the file are kept instead, so
 * that saving again writes back what was read.
 */
#include "graphics/Renderer.h"

#include <GL/glew.h>

#include "graphics/DrawBindings.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/Mesh.h"
#include "graphics/MeshSystem.h"
#include "graphics/Shader.h"
#include "graphics/ShaderSystem.h"
#include "graphics/Texture.h"
#include "graphics/TextureSystem.h"
#include "objects/ComponentDonor.h"
#include "runtime/EngineCore.h"
#include "runtime/FileSystem.h"
#include "runtime/LoggerSystem.h"
#include "runtime/TextSerialiser.h"

namespace Quorvane {

namespace {
constexpr const char* kDefaultShader = "Default Shader";
constexpr const char* kErrorShader = "Error Shader";
constexpr const char* kSentry = "SENTRY";

ShaderSystem* Shaders() { return EngineCore::GetInstance()->GetSubSystem<ShaderSystem>(); }
MeshSystem* Meshes() { return EngineCore::GetInstance()->GetSubSystem<MeshSystem>(); }

// Null when the shader system is absent or does not know the name; SetShader turns that into the
// default shader where there is one.
Shader* FindShader(const char* name) {
    const ShaderSystem* shaders = Shaders();
    return shaders ? shaders->GetShader(name) : nullptr;
}

// The part of a path after its last "/" or "\".
std::string FileNameOf(const std::string& path) {
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// What a slot's texture is written as: its path below the resource folder, cut to
// the file name; empty for no texture or a path outside the folder.
std::string SlotFileName(const Texture* texture) {
    if (!texture) return std::string();
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    const std::string relative = files ? files->ConvertToRelative(texture->GetPath().c_str()) : std::string();
    const size_t at = relative.find_last_of("/\\");
    return at == std::string::npos ? std::string() : relative.substr(at + 1);
}

// The texture of a file name found below the resource folder; null when there is
// none or it cannot be read.
Texture* LoadSlotTexture(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    const FileSystem* files = EngineCore::GetInstance()->GetSystem<FileSystem>();
    TextureSystem* textures = EngineCore::GetInstance()->GetSubSystem<TextureSystem>();
    if (!files || !textures) return nullptr;
    // Directories in the given name are ignored: the file is looked for by its name alone.
    const std::string name = FileNameOf(fileName);
    const std::string path = FileSystem::NormalizePath(files->GetFullPath(name, eFileDir_Resource));
    if (path.empty()) {
        LoggerSystem::Log(eLogKind_Warning, "Renderer: texture \"%s\" is not in the resource folder\n", name.c_str());
        return nullptr;
    }
    return textures->LoadTexture(OString(path.c_str()));
}
} // namespace

Renderer::Renderer() {
    if (const MeshSystem* meshes = Meshes()) mpMesh = meshes->GetMesh("Quad");
    SetShader(FindShader(kDefaultShader));
}

// The copy shares the mesh, shader and textures of the other renderer, and has its own lists of
// slots and overrides.
Renderer::Renderer(const Renderer& other)
    : Component(other), mpMesh(other.mpMesh), mpShader(other.mpShader), mTextures(other.mTextures),
      mOverrides(other.mOverrides), mStrShaderName(other.mStrShaderName), mSlotNames(other.mSlotNames) {}

Renderer::Renderer(Renderer&& other) noexcept
    : Component(other), mpMesh(other.mpMesh), mpShader(other.mpShader), mTextures(std::move(other.mTextures)),
      mOverrides(std::move(other.mOverrides)), mStrShaderName(std::move(other.mStrShaderName)),
      mSlotNames(std::move(other.mSlotNames)) {
    // The plain pointers are not emptied by a move, so they are cleared by hand.
    other.mpMesh = nullptr;
    other.mpShader = nullptr;
}

Renderer::~Renderer() { ++snDestroyed; }

// Null selects the default shader. A change of shader rebuilds the slots from its samplers and
// keeps only the texture of unit 0; setting the current shader again keeps all of them.
void Renderer::SetShader(Shader* shader) {
    if (shader && shader == mpShader) return;
    if (!shader) shader = FindShader(kDefaultShader);
    // The fallback may be the shader already in use, and rebuilding would lose its textures.
    if (shader == mpShader && shader) return;
    // The main texture is the one of unit 0, whatever the order of the samplers.
    Texture* kept = GetTexture(0);
    mpShader = shader;
    mTextures.clear();
    if (!shader) return;
    // The names matter only while there is no shader; from here on the shader and the slots supply
    // them.
    mStrShaderName.clear();
    mSlotNames.clear();
    // The sampler list below is read from the shader, so pending uniforms must be compiled first.
    if (shader->IsUniformsDirty()) shader->CompileUniforms();
    for (const auto& sampler : shader->GetSamplers()) mTextures.push_back(TextureSlot{{{sampler.second}, {nullptr}}});
    for (TextureSlot& slot : mTextures)
        if (slot.Get<0>() == 0) slot.Get<1>() = kept;
}

void Renderer::SetShader(const std::string& name) { SetShader(FindShader(name.c_str())); }

void Renderer::SetMesh(const std::string& name) {
    const MeshSystem* meshes = Meshes();
    // An unknown name leaves the renderer without a mesh, and Draw then does nothing.
    mpMesh = meshes ? meshes->GetMesh(name) : nullptr;
}

// A unit that no sampler of the shader uses has no slot, so the texture is ignored.
void Renderer::SetTexture(Texture* texture, unsigned int unit) {
    for (TextureSlot& slot : mTextures)
        if (slot.Get<0>() == unit) slot.Get<1>() = texture;
}

// Null can mean either that the unit has no slot or that its slot is empty.
Texture* Renderer::GetTexture(unsigned int unit) const {
    for (const TextureSlot& slot : mTextures)
        if (slot.Get<0>() == unit) return slot.Get<1>();
    return nullptr;
}

void Renderer::SetTransparencyFlag(bool transparent) {
    if (transparent)
        mnFlags |= eObjFlag_Transparent;
    else
        mnFlags &= ~static_cast<uint32_t>(eObjFlag_Transparent);
}

// Names are matched by hash, not by text, after the shader's uniforms are brought up to date.
const std::pair<OString, Gfx::eUniform_t>* Renderer::FindUniformInShader(const char* name) {
    if (!mpShader) return nullptr;
    if (mpShader->IsUniformsDirty()) mpShader->CompileUniforms();
    const uint64_t hash = StringHasher(name);
    for (const auto& uniform : mpShader->GetUniforms())
        if (uniform.first.id() == hash) return &uniform;
    return nullptr;
}

// Drops overrides whose uniform the current shader does not have; with no shader that is all of
// them.
void Renderer::ResetOverride() {
    // Going from the back, a removal does not disturb the entries still to be visited.
    for (uint64_t i = mOverrides.size(); i-- > 0;) {
        if (!FindUniformInShader(mOverrides[i].Get<0>().c_str())) mOverrides.FastRemove(i);
    }
}

void Renderer::Draw() const {
    if (!mpMesh || !GraphicsSystem::HasContext()) return;
    glBindVertexArray(mpMesh->GetVertexArray());
    // The index offset is in bytes and is passed in the pointer argument, as GL expects when the
    // indices come from the vertex array's element buffer.
    glDrawElements(static_cast<GLenum>(GraphicsSystem::GetDrawMode()), static_cast<GLsizei>(mpMesh->GetIndexCount()),
                   GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(static_cast<uintptr_t>(mpMesh->GetIndexOffset())));
}

void Renderer::Draw(DrawBindings& bindings) const {
    if (!mpMesh || !GraphicsSystem::HasContext()) return;
    bindings.BindVertexArray(mpMesh->GetVertexArray());
    glDrawElements(static_cast<GLenum>(GraphicsSystem::GetDrawMode()), static_cast<GLsizei>(mpMesh->GetIndexCount()),
                   GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(static_cast<uintptr_t>(mpMesh->GetIndexOffset())));
}

Component* Renderer::Duplicate() const {
    ComponentDonor<Renderer>* donor = ComponentDonor<Renderer>::GetDonor();
    return donor ? donor->GetComponentPool().Emplace(*this) : nullptr;
}

// Writes the marker, the shader name and a pair of unit and file name per slot, then the overrides
// in a block of their own. Unserialise depends on this order.
void Renderer::Serialise(TextSerialiser& serial) const {
    serial.InsertStartBlock("Renderer");
    Component::Serialise(serial);
    serial << kSentry;
    if (mpShader) {
        serial << mpShader->GetName();
        // Units are stored plus one, so unit 0 is written as 1 and a 0 can tell the reader that no
        // slot follows.
        for (const TextureSlot& slot : mTextures) serial << (slot.Get<0>() + 1u) << SlotFileName(slot.Get<1>());
    } else {
        serial << (mStrShaderName.length() ? mStrShaderName.c_str() : kErrorShader);
        for (const auto& slot : mSlotNames) serial << (slot.Get<0>() + 1u) << slot.Get<1>();
    }
    serial.InsertEndBlock("RENDERER_BASE");
    serial.InsertStartBlock("OVERRIDE");
    serial << static_cast<uint64_t>(mOverrides.size());
    for (const Override& entry : mOverrides) {
        const OverrideValue& value = entry.Get<2>();
        // The index of the held type comes before the value, because the reader must know how many
        // values to take: one for types 0 to 2, two for 3 and four for 4.
        serial << entry.Get<0>() << static_cast<uint32_t>(entry.Get<1>()) << value.Index();
        switch (value.Index()) {
        case 0: serial << value.Get<0>(); break;
        case 1: serial << value.Get<1>(); break;
        case 2: serial << value.Get<2>(); break;
        case 3: serial << value.Get<3>().x << value.Get<3>().y; break;
        case 4: {
            const Math::Vector4& v = value.Get<4>();
            serial << v[0] << v[1] << v[2] << v[3];
            break;
        }
        default: break;
        }
    }
    serial.InsertEndBlock("Renderer");
}

void Renderer::ReadSlot(unsigned int unit, const std::string& fileName) {
    if (!mpShader) {
        // Headless: nothing to load; keep what the file said.
        mSlotNames.push_back(Tuple<unsigned int, OString>{{{unit}, {OString(FileNameOf(fileName).c_str())}}});
        return;
    }
    // With a shader but no GL context the slot is emptied instead of loading a file.
    SetTexture(GraphicsSystem::HasContext() ? LoadSlotTexture(fileName) : nullptr, unit);
}

// Reads what Serialise writes, and also an older form known by its missing marker. The shader is
// settled first, as the slots and the kept overrides both depend on it.
void Renderer::Unserialise(TextSerialiser& serial) {
    serial.ConsumeStartBlock();
    Component::Unserialise(serial);
    std::string strMarker;
    serial >> strMarker;
    mStrShaderName.clear();
    mSlotNames.clear();
    if (strMarker != kSentry) {
        // The older form: a texture file name for unit 0 and the default shader.
        SetShader(static_cast<Shader*>(nullptr));
        // With a shader, an empty name still clears the texture of unit 0; without one there is
        // nothing worth keeping.
        if (!strMarker.empty() || mpShader) ReadSlot(0, strMarker);
        if (!mpShader) mStrShaderName = kDefaultShader;
        serial.ConsumeEndBlock();
        // The older form has no override block, so reading stops here.
        return;
    }
    std::string strShader;
    serial >> strShader;
    Shader* shader = FindShader(strShader.c_str());
    SetShader(shader);
    // A name that is not found normally ends up as the default shader; it is kept as text only if
    // that is missing too.
    if (!mpShader) mStrShaderName = strShader.c_str();
    // With a shader, one slot per sampler; headless, as many as the line holds.
    const uint64_t nSlots = mpShader ? mTextures.size() : ~uint64_t{0};
    for (uint64_t i = 0; i < nSlots && !serial.IsEndOfValues(); ++i) {
        unsigned int nUnit = 0;
        std::string strFile;
        serial >> nUnit;
        // A unit of 0 is no stored unit, and going on would make the subtraction below wrap round.
        if (nUnit == 0) break;
        serial >> strFile;
        ReadSlot(nUnit - 1, strFile);
    }
    serial.ConsumeEndBlock();
    serial.ConsumeStartBlock();
    ResetOverride();
    uint64_t nCount = 0;
    serial >> nCount;
    while (!serial.IsEndOfValues()) {
        std::string strName;
        uint32_t nTag = 0;
        // Starting from the empty index, an entry whose type is not read gets an empty value
        // through the default case.
        uint16_t nIndex = OverrideValue::nEmpty;
        serial >> strName >> nTag >> nIndex;
        OverrideValue value;
        // The case numbers must match those in Serialise, and the type of each variable selects
        // the alternative that is stored.
        switch (nIndex) {
        case 0: { int v = 0; serial >> v; value = v; break; }
        case 1: { bool v = false; serial >> v; value = v; break; }
        case 2: { float v = 0.0f; serial >> v; value = v; break; }
        case 3: { float x = 0.0f, y = 0.0f; serial >> x >> y; value = Math::Vector2(x, y); break; }
        case 4: {
            float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
            serial >> x >> y >> z >> w;
            value = Math::Vector4(x, y, z, w);
            break;
        }
        default: break;
        }
        mOverrides.push_back(Override{{{OString(strName.c_str())}, {static_cast<Gfx::eUniform_t>(nTag)}, {value}}});
    }
    serial.ConsumeEndBlock();
}

} // namespace Quorvane
