// Test-only behaviours for the game's tests, registered after the game's table
// beside the behaviour tests' own (BehaviourTestClasses.h): a recorder that logs every
// named message delivered to its object with its arguments, standing in for a
// receiver of another part of the game (the hero, the heads-up display). Header-only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "runtime/EngineCore.h"
#include "runtime/TimeSystem.h"
#include "support/BehaviourTestClasses.h"

namespace QuorvaneTest {

// Every recorder's lines in delivery order, shared by all instances.
struct GameMessageLog {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> sLines;
        return sLines;
    }
};

inline std::string FormatArgument(bool value) { return value ? "true" : "false"; }
inline std::string FormatArgument(int value) { return std::to_string(value); }
inline std::string FormatArgument(unsigned int value) { return std::to_string(value) + "u"; }
inline std::string FormatArgument(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}
inline std::string FormatArgument(const std::string& value) { return "\"" + value + "\""; }
inline std::string FormatArgument(const char* value) { return "\"" + std::string(value ? value : "") + "\""; }
inline std::string FormatArgument(const Math::Vector2& value) {
    return "(" + FormatArgument(value.x) + ", " + FormatArgument(value.y) + ")";
}
inline std::string FormatArgument(const Math::Vector4& value) {
    return "(" + FormatArgument(value[0]) + ", " + FormatArgument(value[1]) + ", " + FormatArgument(value[2]) + ", " +
           FormatArgument(value[3]) + ")";
}

// "(a, b)" when the message holds exactly these argument types.
template <typename... P>
bool FormatArguments(const Quorvane::BehaviourMessage& message, std::string& out) {
    const auto* values = message.GetIf<P...>();
    if (!values) return false;
    out = "(";
    // Tuple<> has no Get at all, which clang checks even for an empty pack.
    if constexpr (sizeof...(P) > 0) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((out += (I ? ", " : "") + FormatArgument(values->template Get<I>())), ...);
        }(std::index_sequence_for<P...>{});
    }
    out += ")";
    return true;
}

// Logs "Name(arguments)" for every message its object receives: here and in
// GameMessageLog, with the engine's time scale at that moment beside it here. Argument
// lists of types it does not know read "(?)".
class GameMessageRecorder : public TestBehaviour<GameMessageRecorder> {
public:
    static constexpr const char* kName = "TestGameMessageRecorder";

    void ReceiveMessage(const char* name, Quorvane::BehaviourMessage message) override {
        std::string arguments = "(?)";
        if (message.IsEmpty() || FormatArguments<>(message, arguments) || FormatArguments<bool>(message, arguments) ||
            FormatArguments<int>(message, arguments) || FormatArguments<unsigned int>(message, arguments) ||
            FormatArguments<float>(message, arguments) || FormatArguments<std::string>(message, arguments) ||
            FormatArguments<const char*>(message, arguments) || FormatArguments<Math::Vector2>(message, arguments) ||
            FormatArguments<Math::Vector4>(message, arguments) ||
            FormatArguments<float, float>(message, arguments) ||
            FormatArguments<float, Math::Vector2>(message, arguments) ||
            FormatArguments<float, float, float, float>(message, arguments) ||
            FormatArguments<bool, const char*, int>(message, arguments) ||
            FormatArguments<Math::Vector2, Math::Vector2, float>(message, arguments)) {
            if (message.IsEmpty()) arguments = "()";
        }
        const std::string line = std::string(name ? name : "") + arguments;
        maLines.push_back(line);
        const Quorvane::TimeSystem* time = Quorvane::EngineCore::GetInstance()->GetSystem<Quorvane::TimeSystem>();
        maTimeScales.push_back(time ? time->GetTimeScale() : 1.0f);
        GameMessageLog::Lines().push_back(line);
    }

    std::vector<std::string> maLines;
    std::vector<float> maTimeScales;
};

// The behaviour tests' classes, then the recorder.
inline void RegisterGameTestBehaviours(Quorvane::BehaviourSystem& system) {
    RegisterTestBehaviours(system);
    RegisterTestClass<GameMessageRecorder>(system);
}

} // namespace QuorvaneTest
