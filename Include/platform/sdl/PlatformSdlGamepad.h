// Gamepad back end on SDL's game controller API: the first game controller SDL
// finds is controller 0, opened when it appears and dropped when it goes, read
// by polling (no event queue needed). Owned by the input system; one per process.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/PlatformGamepad.h"

struct _SDL_GameController;

namespace Quorvane {

class PlatformSdlGamepad : public PlatformGamepad {
public:
    // How long one motor setting lasts (milliseconds): SDL's longest, so the
    // motors run until the next SetState as XInput's do.
    static constexpr uint32_t kRumbleDurationMs = 0xFFFF;

    // Starts SDL's game controller subsystem and loads the controller mappings of
    // "gamecontrollerdb.txt" in the working folder when that file exists. Without
    // the subsystem every controller reads as disconnected.
    PlatformSdlGamepad();
    ~PlatformSdlGamepad() override;
    PlatformSdlGamepad(const PlatformSdlGamepad&) = delete;
    PlatformSdlGamepad& operator=(const PlatformSdlGamepad&) = delete;

    bool GetState(uint32_t nUserIndex, PlatformGamepadState& state) override;
    bool SetState(uint32_t nUserIndex, const PlatformGamepadVibration& vibration) override;

    // Loads extra mappings (SDL's text format); returns how many were added, -1
    // when the file cannot be read.
    int LoadMappings(const std::string& path);

    bool IsAvailable() const { return mbAvailable; }
    // Mappings taken from "gamecontrollerdb.txt" at start-up (0 without the file).
    int GetStartupMappingCount() const { return mnStartupMappings; }
    // What went wrong last (subsystem start, mapping file, rumble), for the log.
    const std::string& GetLastError() const { return mStrLastError; }

    // SDL's values converted to XInput's (public for tests): triggers 0..32767 to
    // 0..255; stick Y from SDL's down-positive to up-positive, -32768 giving 32767.
    static uint8_t ConvertTrigger(int16_t nSdlValue);
    static int16_t ConvertStickY(int16_t nSdlValue);

    // An SDL game controller button (an SDL_GameControllerButton value) and the
    // XInput bit it reads as.
    struct ButtonBit {
        int mnSdlButton;
        uint16_t mnMask;
    };
    // Every SDL button XInput has a bit for (all but the guide button), so the
    // virtual pad sets its buttons by the same table the back end reads them by.
    static std::span<const ButtonBit> GetButtonBits();

private:
    // Drops a pad that was pulled out, opens the first one present when none is;
    // true when it opened one.
    bool RefreshController();

    _SDL_GameController* mpController = nullptr;
    PlatformGamepadState mLastState;
    std::string mStrLastError;
    uint32_t mnPacketNumber = 0;
    int mnStartupMappings = 0;
    bool mbAvailable = false;
};

} // namespace Quorvane
