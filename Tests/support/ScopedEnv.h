// Sets (or, with a null value, removes) an environment variable for one scope and
// puts the old value back when the scope ends.
#pragma once

#include <cstdlib>
#include <string>

namespace QuorvaneTest {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mpName(name) {
        if (const char* old = std::getenv(name)) {
            mbHadOld = true;
            mStrOld = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv() { mbHadOld ? setenv(mpName, mStrOld.c_str(), 1) : unsetenv(mpName); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* mpName;
    std::string mStrOld;
    bool mbHadOld = false;
};

} // namespace QuorvaneTest
