#include "platform/sdl/PlatformSdlVirtualGamepad.h"

#include <SDL.h>

#include "platform/sdl/PlatformSdlGamepad.h"

namespace Quorvane {

namespace {

constexpr uint16_t kXbox360Vendor = 0x045E;
constexpr uint16_t kXbox360Product = 0x028E;

// A trigger axis spans -32768..32767 on the device and 0..32767 once mapped; 257
// steps per unit of 0..255 make the round trip through the back end exact.
int16_t TriggerAxis(uint8_t nValue) { return static_cast<int16_t>(nValue * 257 - 32768); }

// The device is down-positive like SDL. Full up (32767) becomes -32768, which the
// back end turns back into 32767; full down (-32768) can only become 32767, which
// reads back as -32767.
int16_t StickYAxis(int16_t nValue) {
    if (nValue == INT16_MAX)
        return INT16_MIN;
    if (nValue == INT16_MIN)
        return INT16_MAX;
    return static_cast<int16_t>(-nValue);
}

} // namespace

PlatformSdlVirtualGamepad::PlatformSdlVirtualGamepad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    mbSubsystemStarted = true;

    // Declared as a game controller, SDL maps its buttons and axes one to one onto
    // the game controller's own numbering.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = kXbox360Vendor;
    desc.product_id = kXbox360Product;
    // No "Xbox" in the name: SDL would then guess an XInput layout for it instead
    // of the one-to-one mapping.
    desc.name = "Virtual Game Controller";
    desc.userdata = this;
    desc.Rumble = &PlatformSdlVirtualGamepad::Rumble;
    mnDeviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (mnDeviceIndex < 0)
        return;
    mpJoystick = SDL_JoystickOpen(mnDeviceIndex);
    if (!mpJoystick) {
        SDL_JoystickDetachVirtual(mnDeviceIndex);
        return;
    }
    // Triggers rest at the bottom of their range, not mid-way.
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, TriggerAxis(0));
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TriggerAxis(0));
}

PlatformSdlVirtualGamepad::~PlatformSdlVirtualGamepad() {
    Detach();
    if (mbSubsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void PlatformSdlVirtualGamepad::Detach() {
    if (!mpJoystick)
        return;
    // Device indices shift as pads come and go: find ours by its instance id.
    const SDL_JoystickID nInstance = SDL_JoystickInstanceID(mpJoystick);
    SDL_JoystickClose(mpJoystick);
    mpJoystick = nullptr;
    const int nCount = SDL_NumJoysticks();
    for (int i = 0; i < nCount; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == nInstance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void PlatformSdlVirtualGamepad::SetInputs(const PlatformGamepadState& state) {
    if (!mpJoystick)
        return;
    for (const PlatformSdlGamepad::ButtonBit& bit : PlatformSdlGamepad::GetButtonBits())
        SDL_JoystickSetVirtualButton(mpJoystick, bit.mnSdlButton, (state.mnButtons & bit.mnMask) ? 1 : 0);
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_LEFTX, state.mnThumbLX);
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_LEFTY, StickYAxis(state.mnThumbLY));
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_RIGHTX, state.mnThumbRX);
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_RIGHTY, StickYAxis(state.mnThumbRY));
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, TriggerAxis(state.mnLeftTrigger));
    SDL_JoystickSetVirtualAxis(mpJoystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TriggerAxis(state.mnRightTrigger));
}

int PlatformSdlVirtualGamepad::Rumble(void* pUser, uint16_t nLow, uint16_t nHigh) {
    auto* self = static_cast<PlatformSdlVirtualGamepad*>(pUser);
    self->mMotors.mnLeftMotorSpeed = nLow;
    self->mMotors.mnRightMotorSpeed = nHigh;
    ++self->mnRumbles;
    return 0;
}

} // namespace Quorvane
