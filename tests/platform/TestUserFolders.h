#pragma once

#include "ScopedEnv.h"

#include <QTemporaryDir>

namespace platform::test {

// A settings folder ($VORDEL_WINDOWS_DIR) and an event cache ($XDG_CACHE_HOME)
// of their own for one test, removed afterwards; the variables come back as
// they were.
class TestUserFolders {
public:
    TestUserFolders()
        : m_windowsEnv("VORDEL_WINDOWS_DIR", m_windows.path().toLocal8Bit().constData())
        , m_cacheEnv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit().constData())
    {
    }

    QString windowsDir() const { return m_windows.path(); }
    QString cacheDir() const { return m_cache.path(); }

private:
    QTemporaryDir m_windows;
    QTemporaryDir m_cache;
    ScopedEnv m_windowsEnv;
    ScopedEnv m_cacheEnv;
};

} // namespace platform::test
