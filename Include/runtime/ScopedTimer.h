// Times one section of a system's work, from construction to destruction, and
// adds the microseconds to the profiler under (system name, section name), e.g.
// ("Physics System", "Fixed Update"). A local object of the timed scope.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvane {

class ScopedTimer {
public:
    ScopedTimer(std::string system, std::string section);
    ~ScopedTimer();
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
    std::string mStrSystem;
    std::string mStrSection;
    int64_t mnStart; // steady clock, nanoseconds
};

} // namespace Quorvane
