#include "graphics/PostProcessSystem.h"

#include "runtime/TextSerialiser.h"

namespace Quorvane {

void PostProcessSystem::LoadDefaults() { mnSetting = 0xFFFFFFFFu; }

void PostProcessSystem::LoadSettings(TextSerialiser& serial) { serial >> mnSetting; }

void PostProcessSystem::SaveSettings(TextSerialiser& serial) { serial << mnSetting; }

} // namespace Quorvane
