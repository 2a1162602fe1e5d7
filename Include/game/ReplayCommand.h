// One step of a replay script (ReplayScript reads them, ReplayDriver runs them):
// what it does, the script line it came from, and its operands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvane {

struct ReplayCommand {
    enum class eKind : uint32_t {
        Press,    // maKeys go down (and stay down)
        Release,  // maKeys go up
        Wait,     // mnFrames frames pass
        Scene,    // until the running scene is named mStrName; fails after mnFrames frames
        Shot,     // the next frame is saved as "<mStrName>.png"
        Sheet,    // application-data float mStrName is mfX within mfTolerance
        Position, // object mStrName stands at (mfX, mfY) within mfTolerance world units
        Damage,   // "TakeDamage" with the float mfX to object mStrName
        Quit,     // the script ends here and asks the game to quit
        WaitQuit, // until the game quits by itself; fails after mnFrames frames
        Seed,     // the game's random numbers restart from the seed mnSeed
        Reach,    // until the hero has passed x = mfX; fails after mnFrames frames
        ReachY,   // until the hero has passed y = mfY; fails after mnFrames frames
        Fight,    // the hero fights the nearest living mStrName until it is beaten; fails after mnFrames
        Alive,    // the number of living objects named mStrName is mnCount
        Load,     // "<mStrName>.qscene" is asked for, as a level exit asks
        Set,      // application-data float mStrName becomes mfX, saved
    };

    eKind meKind = eKind::Wait;
    // Line in the script, from 1, and its text without the comment (for messages).
    uint32_t mnLine = 0;
    std::string mStrText;
    // Virtual-key codes (1 to 255).
    std::vector<uint16_t> maKeys;
    uint32_t mnFrames = 0;
    std::string mStrName;
    float mfX = 0.0f;
    float mfY = 0.0f;
    float mfTolerance = 0.0f;
    uint32_t mnSeed = 0;
    uint32_t mnCount = 0;
};

} // namespace Quorvane
