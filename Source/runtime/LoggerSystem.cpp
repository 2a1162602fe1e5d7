/*
 * Filters printf-style messages by kind bits and hands the formatted text to a replaceable output.
 * Static callers go through GetInstance, which returns the registered logger or, when there is
 * none, a fallback built on first use. Format prefers the kind-aware output over the plain one,
 * which starts out as standard error.
 */
#include "runtime/LoggerSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace Quorvane {

namespace {

LoggerSystem* gpEngineLogger = nullptr;

[[noreturn]] void AbortOnTerminate() {
    std::abort();
}

constexpr size_t kMessageBufferSize = 2048;

} // namespace

LoggerSystem::LoggerSystem() : mnFlags(15), mpOutput(&LoggerSystem::WriteToStandardError) {
    std::set_terminate(&AbortOnTerminate);
    // The first logger wins: a second one constructed while it lives does not replace it in
    // GetInstance.
    if (!gpEngineLogger)
        gpEngineLogger = this;
}

// Leaves gpEngineLogger alone, so a logger constructed later can still register and take over from
// the fallback.
LoggerSystem::LoggerSystem(FallbackTag) : mnFlags(15), mpOutput(&LoggerSystem::WriteToStandardError) {}

LoggerSystem::~LoggerSystem() {
    if (gpEngineLogger == this)
        gpEngineLogger = nullptr;
    Clear();
}

LoggerSystem* LoggerSystem::GetInstance() {
    if (gpEngineLogger)
        return gpEngineLogger;
    // Never destroyed: code may still log while static objects are torn down.
    alignas(LoggerSystem) static unsigned char storage[sizeof(LoggerSystem)];
    static LoggerSystem* fallback = new (storage) LoggerSystem(FallbackTag{});
    return fallback;
}

void LoggerSystem::Log(uint32_t kind, const char* format, ...) {
    LoggerSystem* logger = GetInstance();
    if (!(logger->mnFlags & kind))
        return;
    va_list args;
    va_start(args, format);
    logger->Format(kind, format, args);
    va_end(args);
}

void LoggerSystem::LogMessage(uint32_t kind, const char* format, ...) {
    if (!(mnFlags & kind))
        return;
    va_list args;
    va_start(args, format);
    Format(kind, format, args);
    va_end(args);
}

void LoggerSystem::Format(uint32_t kind, const char* format, va_list args) {
    if (!(mnFlags & kind))
        return;
    // A kind output gets each message that passes the flags, including kinds that the standard
    // error filter below would drop.
    if (mpKindOutput) {
        char buffer[kMessageBufferSize];
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        mpKindOutput(kind, std::string(buffer));
        return;
    }
    if (!mpOutput)
        return;
    // The default output is for a command-line user: errors and warnings only.
    if (mpOutput == &LoggerSystem::WriteToStandardError && !(kind & (eLogKind_Error | eLogKind_Warning)))
        return;
    char buffer[kMessageBufferSize];
    // Text beyond 2047 characters is cut, since vsnprintf keeps one of the 2048 bytes for the
    // terminator.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    SendOutput(buffer);
}

LoggerSystem::OutputFunc LoggerSystem::SetOutput(OutputFunc output) {
    OutputFunc previous = mpOutput;
    mpOutput = output;
    return previous;
}

LoggerSystem::KindOutputFunc LoggerSystem::SetKindOutput(KindOutputFunc output) {
    KindOutputFunc previous = mpKindOutput;
    mpKindOutput = output;
    return previous;
}

// With the flags at 0 every kind fails the mask test, so messages stop before any formatting.
void LoggerSystem::Clear() {
    mnFlags = 0;
    mpOutput = nullptr;
    mpKindOutput = nullptr;
}

void LoggerSystem::WriteToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void LoggerSystem::SendOutput(const char* text) {
    if (mpOutput)
        mpOutput(std::string(text));
}

} // namespace Quorvane
