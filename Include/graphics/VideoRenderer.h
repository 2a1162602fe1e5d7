// Plays a video on its object.
// Its VideoSystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class VideoRenderer : public Component {
public:
    static constexpr uint32_t kFamily = 9;
    static constexpr uint32_t kRealType = 14;
    static constexpr bool kMatchRealType = false;

    VideoRenderer() = default;
    VideoRenderer(const VideoRenderer& other) = default;
    VideoRenderer& operator=(const VideoRenderer& other) = default;
    ~VideoRenderer() override = default;

    static const char* GetCompileName() { return "Video Renderer"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "Video Renderer"; }
    // A copy in the VideoSystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "VideoRenderer" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
