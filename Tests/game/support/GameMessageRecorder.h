// The one recorder of the game's tests: a test-only behaviour that logs every named
// message delivered to its object with its arguments, standing in for a receiver of
// another part of the game (the hero, the heads-up display, the fader, the cameras,
// the enemies, the props). It keeps its own lines, and writes each message to the
// message log of the world it lives in (MessageLog), in two spellings: the line
// "Name(arguments)" and the record {object, name, typed arguments}. Header-only.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/BehaviourMessage.h"
#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "objects/GameObject.h"
#include "runtime/EngineCore.h"
#include "runtime/TimeSystem.h"
#include "support/BehaviourTestClasses.h"

namespace QuorvaneTest {

// One received message: the receiving object's name, the message name and its
// arguments as text, e.g. "f 0.5, v2 (1, 0)" ("?" for a tuple the recorder does
// not know).
struct RecordedMessage {
    std::string mStrObject;
    std::string mStrName;
    std::string mStrArgs;
    bool operator==(const RecordedMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedMessage& m) {
    return out << m.mStrObject << " <- " << m.mStrName << "(" << m.mStrArgs << ")";
}

// What every recorder of one world heard, in delivery order; it outlives the
// recorders (they go with their scene). A world owns one and makes it the live log
// while it runs; engines built without a world share a fallback log. The static
// accessors read the live log.
struct MessageLog {
    std::vector<RecordedMessage> maEntries;
    std::vector<std::string> maLines;

    // The live log: the running world's, else the fallback.
    static MessageLog& Current() {
        MessageLog* live = Live();
        return live ? *live : Fallback();
    }
    // Set by a world while it runs (null: none).
    static MessageLog*& Live() {
        static MessageLog* spLive = nullptr;
        return spLive;
    }

    static std::vector<RecordedMessage>& Entries() { return Current().maEntries; }
    static void Clear() {
        Current().maEntries.clear();
        Current().maLines.clear();
    }
    // The messages of that name that the object received, in order.
    static std::vector<std::string> ArgsOf(const std::string& object, const std::string& name) {
        std::vector<std::string> args;
        for (const RecordedMessage& m : Entries())
            if (m.mStrObject == object && m.mStrName == name) args.push_back(m.mStrArgs);
        return args;
    }
    static size_t Count(const std::string& object, const std::string& name) { return ArgsOf(object, name).size(); }

private:
    static MessageLog& Fallback() {
        static MessageLog sFallback;
        return sFallback;
    }
};

// The live log's lines ("Name(arguments)").
struct GameMessageLog {
    static std::vector<std::string>& Lines() { return MessageLog::Current().maLines; }
};

// ---- the line spelling: "(a, b)", strings quoted, unsigned with "u" ----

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

// "(arguments)" of a message: "()" when empty, "(?)" for argument lists of types
// the recorder does not know.
inline std::string FormatMessageArguments(const Quorvane::BehaviourMessage& message) {
    std::string arguments = "(?)";
    if (message.IsEmpty() || FormatArguments<>(message, arguments) || FormatArguments<bool>(message, arguments) ||
        FormatArguments<int>(message, arguments) || FormatArguments<unsigned int>(message, arguments) ||
        FormatArguments<float>(message, arguments) || FormatArguments<std::string>(message, arguments) ||
        FormatArguments<const char*>(message, arguments) || FormatArguments<Math::Vector2>(message, arguments) ||
        FormatArguments<Math::Vector4>(message, arguments) || FormatArguments<float, float>(message, arguments) ||
        FormatArguments<float, Math::Vector2>(message, arguments) ||
        FormatArguments<float, float, float, float>(message, arguments) ||
        FormatArguments<bool, const char*, int>(message, arguments) ||
        FormatArguments<Math::Vector2, Math::Vector2, float>(message, arguments)) {
        if (message.IsEmpty()) arguments = "()";
    }
    return arguments;
}

// ---- the record spelling: typed values, "f 0.5, v2 (1, 0)" ----

namespace MessageText {

inline std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}
inline std::string Of(float v) { return "f " + Number(v); }
inline std::string Of(int v) { return "i " + std::to_string(v); }
inline std::string Of(unsigned int v) { return "u " + std::to_string(v); }
inline std::string Of(bool v) { return v ? "b 1" : "b 0"; }
inline std::string Of(const char* v) { return std::string("s ") + (v ? v : "(null)"); }
inline std::string Of(const Math::Vector2& v) { return "v2 (" + Number(v.x) + ", " + Number(v.y) + ")"; }
inline std::string Of(const Math::Vector4& v) {
    return "v4 (" + Number(v[0]) + ", " + Number(v[1]) + ", " + Number(v[2]) + ", " + Number(v[3]) + ")";
}

template <typename... P, std::size_t... I>
std::string Join(const Tuple<P...>& values, std::index_sequence<I...>) {
    std::string text;
    ((text += (I == 0 ? "" : ", ") + Of(values.template Get<I>())), ...);
    return text;
}

template <typename... P>
bool Try(const Quorvane::BehaviourMessage& message, std::string& out) {
    if (auto* values = message.template GetIf<P...>()) {
        out = Join(*values, std::index_sequence_for<P...>{});
        return true;
    }
    return false;
}

// The argument tuples the game's behaviours send one another.
inline std::string Describe(const Quorvane::BehaviourMessage& message) {
    std::string text;
    if (Try<>(message, text) || Try<bool>(message, text) || Try<int>(message, text) ||
        Try<unsigned int>(message, text) || Try<float>(message, text) || Try<float, float>(message, text) ||
        Try<float, Math::Vector2>(message, text) || Try<Math::Vector2>(message, text) ||
        Try<Math::Vector4>(message, text) || Try<const char*>(message, text) ||
        Try<float, float, float, float>(message, text))
        return text;
    return "?";
}

} // namespace MessageText

// Logs every message its object receives: its own lines with the engine's time
// scale at that moment beside each, and the live message log.
class GameMessageRecorder : public TestBehaviour<GameMessageRecorder> {
public:
    static constexpr const char* kName = "TestMessageRecorder";

    void ReceiveMessage(const char* name, Quorvane::BehaviourMessage message) override {
        const std::string line = std::string(name ? name : "") + FormatMessageArguments(message);
        maLines.push_back(line);
        const Quorvane::EngineCore* engine = Quorvane::EngineCore::GetInstance();
        const Quorvane::TimeSystem* time = engine ? engine->GetSystem<Quorvane::TimeSystem>() : nullptr;
        maTimeScales.push_back(time ? time->GetTimeScale() : 1.0f);

        MessageLog& log = MessageLog::Current();
        log.maLines.push_back(line);
        const Quorvane::GameObject* owner = GetOwner();
        log.maEntries.push_back({owner ? owner->GetNamePtr() : "", name ? name : "", MessageText::Describe(message)});
    }

    std::vector<std::string> maLines;
    std::vector<float> maTimeScales;
};

} // namespace QuorvaneTest
