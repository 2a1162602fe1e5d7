// Engine system 12: the place where an editor would attach to the running engine.
// This build has no editor, so every operation is empty. Owned by EngineCore.
#pragma once

#include "runtime/Systems.h"

namespace Quorvane {

class EditorIntermediary : public Systems {
public:
    bool Init() override;
    void Update(float dt) override;
    void Shutdown() override;
};

} // namespace Quorvane
