#pragma once

#include "remotesetup/session/SetupLink.h"

#include "linkapi/NSMGAPI.h"

namespace vordel::remotesetup {

// SetupLink over the link library's NSMGAPI_* calls. Initialize and
// Uninitialize stay with the setup window, which calls them once.
class NsmgSetupLink final : public SetupLink {
public:
    NsmgSetupLink() = default;
    ~NsmgSetupLink() override;
    NsmgSetupLink(const NsmgSetupLink&) = delete;
    NsmgSetupLink& operator=(const NsmgSetupLink&) = delete;

    bool create(platform::Window& window) override;
    int connect(const _tagConnectSocketInfo& info) override;
    int sendInitPacket() override;
    int sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) override;
    int readMenuInfo(std::uint32_t section, std::span<std::uint8_t> buffer, std::uint32_t& length) override;
    int writeMenuInfo(std::uint32_t section, std::span<const std::uint8_t> data) override;
    void disconnect() override;
    void destroy() override;

private:
    NSMG_SESSION m_session = nullptr;
};

} // namespace vordel::remotesetup
