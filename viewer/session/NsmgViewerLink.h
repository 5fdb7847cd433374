#pragma once

#include "linkapi/NSMGAPI.h"
#include "viewer/session/ViewerLink.h"

namespace platform {
class Window;
}

namespace viewer {

// The view's link session over the link library: Initialize and Create with
// the view window at construction, Disconnect, Destroy and Uninitialize at
// destruction. The library's calls are safe from any thread.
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
