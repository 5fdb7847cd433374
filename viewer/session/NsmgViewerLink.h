#pragma once

#include "linkapi/NSMGAPI.h"
#include "viewer/session/ViewerLink.h"

namespace platform {
class Window;
}

namespace viewer {

// The link library itself: Initialize at construction, Uninitialize at
// destruction. The view keeps it longest, so the library is released last.
class NsmgLinkLibrary {
public:
    NsmgLinkLibrary() { NSMGAPI_Initialize(); }
    ~NsmgLinkLibrary() { NSMGAPI_Uninitialize(); }
    NsmgLinkLibrary(const NsmgLinkLibrary&) = delete;
    NsmgLinkLibrary& operator=(const NsmgLinkLibrary&) = delete;
};

// The view's link session over the link library (which an NsmgLinkLibrary
// keeps initialised): Create with the view window at construction,
// Disconnect and Destroy at destruction. The library's calls are safe from
// any thread.
class NsmgViewerLink final : public ViewerLink {
public:
    explicit NsmgViewerLink(platform::Window& window);
    ~NsmgViewerLink() override;
    NsmgViewerLink(const NsmgViewerLink&) = delete;
    NsmgViewerLink& operator=(const NsmgViewerLink&) = delete;

    bool valid() const { return m_session != nullptr; }

    bool connect(const _tagConnectSocketInfo& info) override;
    bool sendInitPacket() override;
    bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) override;
    bool sendStream(std::uint16_t type, std::span<const std::uint8_t> bytes) override;
    void disconnect() override;

private:
    NSMG_SESSION m_session = nullptr;
};

} // namespace viewer
