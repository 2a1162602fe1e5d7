// Engine system 13: will own the game's data sheets and the application-data sheet.
// EngineCore owns it. For now it keeps the list of sheet names from its settings
// block.
#pragma once

#include <string>
#include <vector>

#include "runtime/Systems.h"

namespace Quorvane {

class DatabaseSystem : public Systems {
public:
    bool Init() override { return true; }
    void Update(float) override {}
    void Shutdown() override {}
    // The number of sheets, then each name in double quotes.
    void LoadSettings(TextSerialiser& serial) override;
    void SaveSettings(TextSerialiser& serial) override;

    // The registered sheet names, each ending in ".qdata", in registration order.
    const std::vector<std::string>& GetSheetNames() const { return mSheetNames; }

private:
    std::vector<std::string> mSheetNames;
};

} // namespace Quorvane
