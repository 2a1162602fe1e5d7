// Gives a game object a behaviour tree and ticks it.
// Its AISystem owns every instance in its pool; for now it carries the values
// common to all components and reads and writes its record in scene files.
#pragma once

#include <cstdint>
#include <string>

#include "objects/Component.h"

namespace Quorvane {

class AiController : public Component {
public:
    static constexpr uint32_t kFamily = 6;
    static constexpr uint32_t kRealType = 9;
    static constexpr bool kMatchRealType = false;

    AiController() = default;
    AiController(const AiController& other) = default;
    AiController& operator=(const AiController& other) = default;
    ~AiController() override = default;

    static const char* GetCompileName() { return "AI Controller"; }
    uint32_t GetComponentType() const override { return kFamily; }
    uint32_t GetRealComponentType() const override { return kRealType; }
    std::string GetEditorName() const override { return "AI Controller"; }
    // A copy in the AISystem's pool (new id, flags copied, no owner); null when
    // that system does not exist.
    Component* Duplicate() const override;
    // The "AI Controller" block, beginning with the common values.
    void Serialise(TextSerialiser& serial) const override;
    void Unserialise(TextSerialiser& serial) override;
};

} // namespace Quorvane
