// Behaviour classes that exist only in tests and benchmarks: a counting probe, a
// message relay, a class without reflection data, and one class per reflected
// value type, each with exactly one field (so that no stored text depends on the
// order of a field table). RegisterTestBehaviours adds them after the game's table.
// Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/Behaviour.h"
#include "behaviours/BehaviourHandlerMap.h"
#include "behaviours/BehaviourSystem.h"
#include "behaviours/BehaviourWrap.h"
#include "behaviours/MetaData.h"
#include "foundation/OString.h"
#include "foundation/Vector2.h"
#include "foundation/Vector4.h"

namespace QuorvaneTest {

// Counts of the hooks every test behaviour records, shared by all instances.
struct HookLog {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> sLines;
        return sLines;
    }
    static int& Destroyed() {
        static int snDestroyed = 0;
        return snDestroyed;
    }
    static void Clear() {
        Lines().clear();
        Destroyed() = 0;
    }
};

// The common part: names, Duplicate through the copy constructor, counting hooks
// and empty collision handlers.
template <typename Derived>
class TestBehaviour : public Quorvane::Behaviour {
public:
    ~TestBehaviour() override { ++HookLog::Destroyed(); }
    std::string GetEditorName() const override { return Derived::kName; }
    const char* GetBehaviourName() const override { return Derived::kName; }
    Quorvane::Behaviour* Duplicate() const override { return new Derived(static_cast<const Derived&>(*this)); }
    void Awake() override { ++mnAwake; }
    void Init() override { ++mnInit; }
    void Update(float) override { ++mnUpdate; }
    void FixedUpdate(float) override { ++mnFixedUpdate; }
    void OnCollisionEnter(const Quorvane::CollisionEvent&) override {}
    void OnCollisionStay(const Quorvane::CollisionEvent&) override {}
    void OnCollisionExit(const Quorvane::CollisionEvent&) override {}
    void OnTriggerEnter(Quorvane::GameObject*) override {}
    void OnTriggerStay(Quorvane::GameObject*) override {}
    void OnTriggerExit(Quorvane::GameObject*) override {}

    int mnAwake = 0;
    int mnInit = 0;
    int mnUpdate = 0;
    int mnFixedUpdate = 0;
};

// A class that reflects nothing and keeps the base's empty handle.
class Unreflected : public TestBehaviour<Unreflected> {
public:
    static constexpr const char* kName = "TestUnreflected";
};

// Runs a function of its own in Update and on the "Run" message: tests put the
// behaviour under test's actions there.
class Probe : public TestBehaviour<Probe> {
public:
    static constexpr const char* kName = "TestProbe";
    Probe() : mHandlers{{"Run", &Probe::Run}} {}
    void Update(float dt) override {
        TestBehaviour::Update(dt);
        if (mpOnUpdate) mpOnUpdate(*this);
    }
    void ReceiveMessage(const char* name, Quorvane::BehaviourMessage message) override {
        DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
    }
    void Run() {
        if (mpOnRun) mpOnRun(*this);
    }
    void OnTriggerEnter(Quorvane::GameObject*) override {
        if (mpOnTrigger) mpOnTrigger(*this);
    }
    // Plain functions so that a copy keeps them.
    void (*mpOnUpdate)(Probe& self) = nullptr;
    void (*mpOnRun)(Probe& self) = nullptr;
    void (*mpOnTrigger)(Probe& self) = nullptr;
    float mfTuning = 0.0f;
    Quorvane::BehaviourHandlerMap<Probe> mHandlers;
};

// Handlers of several signatures; each appends "<tag> <what>" to the hook log.
class Listener : public TestBehaviour<Listener> {
public:
    static constexpr const char* kName = "TestListener";
    Listener()
        : mHandlers{{"Ping", &Listener::Ping},
                    {"Count", &Listener::Count},
                    {"Force", &Listener::Force},
                    {"Relay", &Listener::Relay},
                    {"Second", &Listener::Second}} {}
    void ReceiveMessage(const char* name, Quorvane::BehaviourMessage message) override {
        HookLog::Lines().push_back(mStrTag + " got " + name);
        DispatchBehaviourMessage(this, mHandlers, name, std::move(message));
    }
    void Ping() { HookLog::Lines().push_back(mStrTag + " Ping"); }
    void Count(unsigned int n) { HookLog::Lines().push_back(mStrTag + " Count " + std::to_string(n)); }
    void Force(float force, const Math::Vector2& direction) {
        HookLog::Lines().push_back(mStrTag + " Force " + std::to_string(static_cast<int>(force * direction.x)));
    }
    // Sends "Second" to its own object from inside the delivery of "Relay".
    void Relay() {
        HookLog::Lines().push_back(mStrTag + " Relay");
        Quorvane::BehaviourSystem::GetLinked()->SendMessageToOwner(this, "Second");
    }
    void Second() { HookLog::Lines().push_back(mStrTag + " Second"); }

    std::string mStrTag = "?";
    Quorvane::BehaviourHandlerMap<Listener> mHandlers;
};

// One reflected field named "Value" of type T.
template <typename T>
struct FieldKind;
#define QUORVANE_TEST_FIELD_KIND(Type, Name)                                                        \
    template <>                                                                                    \
    struct FieldKind<Type> {                                                                       \
        static constexpr const char* kName = Name;                                                 \
    };
QUORVANE_TEST_FIELD_KIND(int, "TestIntField")
QUORVANE_TEST_FIELD_KIND(float, "TestFloatField")
QUORVANE_TEST_FIELD_KIND(double, "TestDoubleField")
QUORVANE_TEST_FIELD_KIND(short, "TestShortField")
QUORVANE_TEST_FIELD_KIND(char, "TestCharField")
QUORVANE_TEST_FIELD_KIND(bool, "TestBoolField")
QUORVANE_TEST_FIELD_KIND(std::string, "TestStringField")
QUORVANE_TEST_FIELD_KIND(OString, "TestOStringField")
QUORVANE_TEST_FIELD_KIND(unsigned int, "TestUnsignedField")
QUORVANE_TEST_FIELD_KIND(unsigned char, "TestUnsignedCharField")
QUORVANE_TEST_FIELD_KIND(unsigned short, "TestUnsignedShortField")
QUORVANE_TEST_FIELD_KIND(long, "TestLongField")
QUORVANE_TEST_FIELD_KIND(unsigned long, "TestUnsignedLongField")
QUORVANE_TEST_FIELD_KIND(long long, "TestLongLongField")
QUORVANE_TEST_FIELD_KIND(unsigned long long, "TestUnsignedLongLongField")
QUORVANE_TEST_FIELD_KIND(Math::Vector4, "TestVector4Field")
#undef QUORVANE_TEST_FIELD_KIND

template <typename T>
class FieldBehaviour : public TestBehaviour<FieldBehaviour<T>> {
public:
    static constexpr const char* kName = FieldKind<T>::kName;
    Quorvane::TypeErasure::TypeEraseMetaData GetMetaData() const override {
        static MetaData<FieldBehaviour> sFields{MakeReflectedField<FieldBehaviour>("Value", &FieldBehaviour::mValue)};
        static const auto sHandle = Quorvane::TypeErasure::TypeEraseMetaData::Over(sFields);
        return sHandle;
    }
    Quorvane::TypeErasure::TypeEraseMetaData GetMetaData() override {
        static MetaData<FieldBehaviour> sFields{MakeReflectedField<FieldBehaviour>("Value", &FieldBehaviour::mValue)};
        static const auto sHandle = Quorvane::TypeErasure::TypeEraseMetaData::Over(sFields);
        return sHandle;
    }
    T mValue{};
};

template <typename X>
void RegisterTestClass(Quorvane::BehaviourSystem& system) {
    Quorvane::BehaviourWrap wrap;
    wrap.mStrName = X::kName;
    wrap.mpPrototype = new X();
    system.RegisterBehaviour(std::move(wrap));
}

// Registered after the game's 58 entries, in this order.
inline void RegisterTestBehaviours(Quorvane::BehaviourSystem& system) {
    RegisterTestClass<Probe>(system);
    RegisterTestClass<Listener>(system);
    RegisterTestClass<Unreflected>(system);
    RegisterTestClass<FieldBehaviour<int>>(system);
    RegisterTestClass<FieldBehaviour<float>>(system);
    RegisterTestClass<FieldBehaviour<double>>(system);
    RegisterTestClass<FieldBehaviour<short>>(system);
    RegisterTestClass<FieldBehaviour<char>>(system);
    RegisterTestClass<FieldBehaviour<bool>>(system);
    RegisterTestClass<FieldBehaviour<std::string>>(system);
    RegisterTestClass<FieldBehaviour<OString>>(system);
    RegisterTestClass<FieldBehaviour<unsigned int>>(system);
    RegisterTestClass<FieldBehaviour<unsigned char>>(system);
    RegisterTestClass<FieldBehaviour<unsigned short>>(system);
    RegisterTestClass<FieldBehaviour<long>>(system);
    RegisterTestClass<FieldBehaviour<unsigned long>>(system);
    RegisterTestClass<FieldBehaviour<long long>>(system);
    RegisterTestClass<FieldBehaviour<unsigned long long>>(system);
    RegisterTestClass<FieldBehaviour<Math::Vector4>>(system);
}

// A behaviour of class X requested from the system and attached to the object.
template <typename X>
X* AttachBehaviour(Quorvane::BehaviourSystem& system, Quorvane::GameObject& object) {
    auto* behaviour = static_cast<X*>(system.RequestBehaviour(object.GetID(), X::kName));
    if (behaviour) object.AddComponent(behaviour, Quorvane::BehaviourTag{});
    return behaviour;
}

} // namespace QuorvaneTest
