#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::embedding {

// What a control library says about itself (exported as VordelControlClassInfo).
struct ControlClassInfo {
    const char* classId;        // "{...}" class identifier hosts create it by
    const char* progId;         // e.g. "VORDELNVSCLIENT.VordelZAZClientCtrl.1"
    unsigned versionMajor;
    unsigned versionMinor;
};

// A registered control: class identifier, ProgID and the library that makes it.
struct ControlRegistration {
    std::string classId;
    std::string progId;
    std::filesystem::path library;
    unsigned versionMajor = 0;
    unsigned versionMinor = 0;
};

// The registry of embeddable controls, by class identifier and by ProgID.
// Registering a library asks the library itself for its identifiers.
class ControlRegistry {
public:
    // Loads the library, reads its class information and records it. False
    // (with `error` set) when the library cannot be loaded or exports none.
    bool registerLibrary(const std::filesystem::path& library, std::string* error = nullptr);
    void add(ControlRegistration registration);
    bool remove(const std::string& classId);

    std::optional<ControlRegistration> findByClassId(const std::string& classId) const;
    std::optional<ControlRegistration> findByProgId(const std::string& progId) const;
    std::vector<ControlRegistration> all() const;

private:
    std::map<std::string, ControlRegistration> m_byClassId;   // class ids compared case-insensitively (upper case keys)
};

// Loaded library handles stay open for the life of the process: a control's
// code must outlive every object it made.
void* openControlLibrary(const std::filesystem::path& library, std::string* error);

} // namespace platform::embedding
