/*
 * Loads each control library once per path and keeps it loaded, then asks the library for its
 * identifiers through the exported VordelControlClassInfo function. Registrations are kept in a
 * map keyed by the upper-cased class id. Lookup by ProgID scans that map and compares exactly.
 */
#include "platform/embedding/ControlRegistry.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform::embedding {

namespace {

std::string upper(std::string text)
{
    // Each character is converted through unsigned char, as toupper requires.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

using ClassInfoFunction = const ControlClassInfo* (*)();

} // namespace

void* openControlLibrary(const std::filesystem::path& library, std::string* error)
{
    static std::mutex mutex;
    // The cache is keyed by the path's text and no handle is ever closed, so the same path always
    // returns the same handle.
    static std::map<std::string, void*> opened;   // guarded by mutex
    std::lock_guard lock(mutex);
    const std::string key = library.string();
    if (auto it = opened.find(key); it != opened.end())
        return it->second;
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than at first
    // use; RTLD_LOCAL keeps the library's symbols out of the global namespace.
    void* handle = dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = dlerror();
        return nullptr;
    }
    opened.emplace(key, handle);
    return handle;
}

bool ControlRegistry::registerLibrary(const std::filesystem::path& library, std::string* error)
{
    void* handle = openControlLibrary(library, error);
    if (!handle)
        return false;
    auto info = reinterpret_cast<ClassInfoFunction>(dlsym(handle, "VordelControlClassInfo"));
    const ControlClassInfo* classInfo = info ? info() : nullptr;
    // A function that is missing, returns null or has a null class id or ProgID counts as no
    // information.
    if (!classInfo || !classInfo->classId || !classInfo->progId) {
        if (error)
            *error = "the library exports no control class information";
        return false;
    }
    add({classInfo->classId, classInfo->progId, library, classInfo->versionMajor, classInfo->versionMinor});
    return true;
}

void ControlRegistry::add(ControlRegistration registration)
{
    const std::string key = upper(registration.classId);
    // A class id that is already present, in any letter case, is replaced.
    m_byClassId[key] = std::move(registration);
}

bool ControlRegistry::remove(const std::string& classId)
{
    return m_byClassId.erase(upper(classId)) != 0;
}

std::optional<ControlRegistration> ControlRegistry::findByClassId(const std::string& classId) const
{
    auto it = m_byClassId.find(upper(classId));
    if (it == m_byClassId.end())
        return std::nullopt;
    return it->second;
}

std::optional<ControlRegistration> ControlRegistry::findByProgId(const std::string& progId) const
{
    for (const auto& [key, registration] : m_byClassId) {
        // The match is case-sensitive; the first match in class-id order wins.
        if (registration.progId == progId)
            return registration;
    }
    return std::nullopt;
}

std::vector<ControlRegistration> ControlRegistry::all() const
{
    std::vector<ControlRegistration> result;
    for (const auto& [key, registration] : m_byClassId)
        result.push_back(registration);
    return result;
}

} // namespace platform::embedding
