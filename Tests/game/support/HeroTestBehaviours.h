// A behaviour that exists only in tests and benchmarks of the hero: it records
// every named message its object receives, with the message's argument types and
// values, into one shared log. It stands in for the heads-up display, the fader,
// the cameras, the enemies and the props, whose own classes are built elsewhere.
// RegisterHeroTestBehaviours adds it after the game's table. Header-only.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/BehaviourMessage.h"
#include "behaviours/BehaviourSystem.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"
#include "objects/GameObject.h"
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

struct MessageLog {
    static std::vector<RecordedMessage>& Entries() {
        static std::vector<RecordedMessage> sEntries;
        return sEntries;
    }
    static void Clear() { Entries().clear(); }
    // The messages of that name that the object received, in order.
    static std::vector<std::string> ArgsOf(const std::string& object, const std::string& name) {
        std::vector<std::string> args;
        for (const RecordedMessage& m : Entries())
            if (m.mStrObject == object && m.mStrName == name) args.push_back(m.mStrArgs);
        return args;
    }
    static size_t Count(const std::string& object, const std::string& name) { return ArgsOf(object, name).size(); }
};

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

class MessageRecorder : public TestBehaviour<MessageRecorder> {
public:
    static constexpr const char* kName = "TestMessageRecorder";
    void ReceiveMessage(const char* name, Quorvane::BehaviourMessage message) override {
        const Quorvane::GameObject* owner = GetOwner();
        MessageLog::Entries().push_back(
            {owner ? owner->GetNamePtr() : "", name ? name : "", MessageText::Describe(message)});
    }
};

inline void RegisterHeroTestBehaviours(Quorvane::BehaviourSystem& system) {
    RegisterTestClass<MessageRecorder>(system);
}

} // namespace QuorvaneTest
