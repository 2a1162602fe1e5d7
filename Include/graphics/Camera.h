// A view of the scene that the graphics system draws into its frame buffers.
// Its CameraSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class Camera : public Component {
public:
    static constexpr uint32_t kFamily = 1;
    static constexpr uint32_t kRealType = 0;
    static constexpr bool kMatchRealType = false;

    Camera() = default;
    Camera(const Camera& other) = default;
    Camera& operator=(const Camera& other) = default;
    ~Camera() override = default;

    static const char* GetCompileName() { return "Camera"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Camera"; }
    // A copy in the CameraSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "Camera" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
