#include "platform/sdl/PlatformSdlGamepad.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace Quorvane {

namespace {

const char* const kMappingFile = "gamecontrollerdb.txt";

// SDL's buttons in XInput's bits; the guide button has no XInput bit.
const PlatformSdlGamepad::ButtonBit kButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PlatformGamepadState::eButtonMask_DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PlatformGamepadState::eButtonMask_DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PlatformGamepadState::eButtonMask_DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PlatformGamepadState::eButtonMask_DpadRight},
    {SDL_CONTROLLER_BUTTON_START, PlatformGamepadState::eButtonMask_Start},
    {SDL_CONTROLLER_BUTTON_BACK, PlatformGamepadState::eButtonMask_Back},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PlatformGamepadState::eButtonMask_LeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PlatformGamepadState::eButtonMask_RightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PlatformGamepadState::eButtonMask_LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PlatformGamepadState::eButtonMask_RightShoulder},
    {SDL_CONTROLLER_BUTTON_A, PlatformGamepadState::eButtonMask_A},
    {SDL_CONTROLLER_BUTTON_B, PlatformGamepadState::eButtonMask_B},
    {SDL_CONTROLLER_BUTTON_X, PlatformGamepadState::eButtonMask_X},
    {SDL_CONTROLLER_BUTTON_Y, PlatformGamepadState::eButtonMask_Y},
};

} // namespace

PlatformSdlGamepad::PlatformSdlGamepad() {
    // XInput reads the pad whether or not the window has focus; SDL drops pad
    // input while unfocused unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        mStrLastError = std::string("game controller subsystem: ") + SDL_GetError();
        return;
    }
    mbAvailable = true;
    // State is read by polling, so the queue need not carry pad events (which
    // would pile up when nothing drains them).
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);

    std::error_code error;
    if (std::filesystem::is_regular_file(kMappingFile, error)) {
        const int nAdded = LoadMappings(kMappingFile);
        mnStartupMappings = nAdded > 0 ? nAdded : 0;
    }
}

PlatformSdlGamepad::~PlatformSdlGamepad() {
    if (mpController) {
        SDL_GameControllerRumble(mpController, 0, 0, 0);
        SDL_GameControllerClose(mpController);
    }
    if (mbAvailable)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int PlatformSdlGamepad::LoadMappings(const std::string& path) {
    if (!mbAvailable)
        return -1;
    const int nAdded = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (nAdded < 0)
        mStrLastError = path + ": controller mappings not read: " + SDL_GetError();
    return nAdded;
}

std::span<const PlatformSdlGamepad::ButtonBit> PlatformSdlGamepad::GetButtonBits() { return kButtonBits; }

uint8_t PlatformSdlGamepad::ConvertTrigger(int16_t nSdlValue) {
    if (nSdlValue <= 0)
        return 0;
    // Rounded, so that 32767 gives 255 and the 256 steps spread evenly.
    return static_cast<uint8_t>((static_cast<int32_t>(nSdlValue) * 255 + 16383) / 32767);
}

int16_t PlatformSdlGamepad::ConvertStickY(int16_t nSdlValue) {
    // -(-32768) does not fit in 16 bits: full up saturates at 32767.
    if (nSdlValue == INT16_MIN)
        return INT16_MAX;
    return static_cast<int16_t>(-nSdlValue);
}

bool PlatformSdlGamepad::RefreshController() {
    if (mpController && !SDL_GameControllerGetAttached(mpController)) {
        SDL_GameControllerClose(mpController);
        mpController = nullptr;
    }
    if (mpController)
        return false;
    const int nCount = SDL_NumJoysticks();
    for (int i = 0; i < nCount; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        mpController = SDL_GameControllerOpen(i);
        if (mpController)
            return true;
        mStrLastError = std::string("game controller not opened: ") + SDL_GetError();
    }
    return false;
}

bool PlatformSdlGamepad::GetState(uint32_t nUserIndex, PlatformGamepadState& state) {
    state = PlatformGamepadState();
    if (!mbAvailable || nUserIndex >= kMaxControllers)
        return false;
    // Also finds pads plugged in or pulled out since the last call.
    SDL_GameControllerUpdate();
    const bool bNewPad = RefreshController();
    if (!mpController)
        return false;
    // Opening a controller sets its triggers back to released until the device
    // reports again; one more update reads what they are now.
    if (bNewPad)
        SDL_GameControllerUpdate();

    PlatformGamepadState reading;
    for (const ButtonBit& bit : kButtonBits) {
        if (SDL_GameControllerGetButton(mpController, static_cast<SDL_GameControllerButton>(bit.mnSdlButton)))
            reading.mnButtons = static_cast<uint16_t>(reading.mnButtons | bit.mnMask);
    }
    reading.mnLeftTrigger = ConvertTrigger(SDL_GameControllerGetAxis(mpController, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    reading.mnRightTrigger = ConvertTrigger(SDL_GameControllerGetAxis(mpController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    reading.mnThumbLX = SDL_GameControllerGetAxis(mpController, SDL_CONTROLLER_AXIS_LEFTX);
    reading.mnThumbLY = ConvertStickY(SDL_GameControllerGetAxis(mpController, SDL_CONTROLLER_AXIS_LEFTY));
    reading.mnThumbRX = SDL_GameControllerGetAxis(mpController, SDL_CONTROLLER_AXIS_RIGHTX);
    reading.mnThumbRY = ConvertStickY(SDL_GameControllerGetAxis(mpController, SDL_CONTROLLER_AXIS_RIGHTY));

    // The first reading of a newly opened pad counts as a change too, so a
    // caller comparing packet numbers sees a fresh pad.
    if (bNewPad || !reading.SameInputs(mLastState))
        ++mnPacketNumber;
    if (mnPacketNumber == 0)
        mnPacketNumber = 1;
    reading.mnPacketNumber = mnPacketNumber;
    mLastState = reading;
    state = reading;
    return true;
}

bool PlatformSdlGamepad::SetState(uint32_t nUserIndex, const PlatformGamepadVibration& vibration) {
    if (!mbAvailable || nUserIndex >= kMaxControllers)
        return false;
    RefreshController();
    if (!mpController)
        return false;
    const uint32_t nDuration =
        (vibration.mnLeftMotorSpeed == 0 && vibration.mnRightMotorSpeed == 0) ? 0 : kRumbleDurationMs;
    // A pad without motors refuses; XInput's callers ignore that, and so do we
    // beyond keeping the reason.
    if (SDL_GameControllerRumble(mpController, vibration.mnLeftMotorSpeed, vibration.mnRightMotorSpeed,
                                 nDuration) != 0)
        mStrLastError = std::string("rumble: ") + SDL_GetError();
    return true;
}

} // namespace Quorvane
