/*
 * Sets an environment variable in its constructor after saving any value it had, and in its
 * destructor restores that value or removes the variable. Copying is deleted so the restore
 * happens only once.
 */
#pragma once

#include <cstdlib>
#include <string>

namespace platform::test {

// Sets or unsets an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The pointer from getenv may be invalidated by the setenv below, so the old value is
        // copied into m_old first.
        if (const char* old = std::getenv(name)) {
            m_hadOld = true;
            m_old = old;
        }
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_hadOld)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_hadOld = false;
};

} // namespace platform::test
