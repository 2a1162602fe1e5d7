// Engine sub-system 2: gates log texts by kind and hands them to one output
// callback. EngineCore owns the engine's logger; code logs through
// LoggerSystem::Log, which also works before the engine exists and after it is
// gone (a process-wide fallback logger takes the messages then).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Quorvane {

// Message kinds, one bit each, tested against the logger's flag word.
enum eLogKind : uint32_t {
    eLogKind_Error = 1,
    eLogKind_Warning = 2,
    eLogKind_Debug = 4,  // physics notes and debug prints
    eLogKind_System = 8, // the processor report at start-up
};

class LoggerSystem {
public:
    using OutputFunc = void (*)(const std::string& text);
    // An output that is also told the message's kind (one eLogKind bit).
    using KindOutputFunc = void (*)(uint32_t kind, const std::string& text);

    // Flags 15 (every kind), output to standard error. The first logger made
    // becomes the one GetInstance returns until it is destroyed.
    LoggerSystem();
    ~LoggerSystem();
    LoggerSystem(const LoggerSystem&) = delete;
    LoggerSystem& operator=(const LoggerSystem&) = delete;

    // The engine's logger, or the fallback logger when none exists. Never null.
    static LoggerSystem* GetInstance();

    // Formats the message (printf rules, truncated to 2047 characters) and sends
    // it to the output when `kind` is enabled. Texts end with their own "\n".
    static void Log(uint32_t kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogMessage(uint32_t kind, const char* format, ...) __attribute__((format(printf, 3, 4)));

    uint32_t GetFlags() const { return mnFlags; }
    void SetFlags(uint32_t flags) { mnFlags = flags; }
    OutputFunc GetOutput() const { return mpOutput; }
    // Null drops every message. Returns the previous output (tests restore it).
    OutputFunc SetOutput(OutputFunc output);
    // When set, every enabled message goes here instead of to the plain output
    // (tooling that must tell errors from warnings in the log). Null goes back to
    // the plain output. Returns the previous one.
    KindOutputFunc SetKindOutput(KindOutputFunc output);

    // Teardown: clears the flag word and both outputs.
    void Clear();

    // The default output.
    static void WriteToStandardError(const std::string& text);

private:
    struct FallbackTag {};
    explicit LoggerSystem(FallbackTag);
    void Format(uint32_t kind, const char* format, va_list args);
    void SendOutput(const char* text);

    uint32_t mnFlags;
    OutputFunc mpOutput;
    KindOutputFunc mpKindOutput = nullptr;
};

} // namespace Quorvane
