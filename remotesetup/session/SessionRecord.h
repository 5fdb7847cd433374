#pragma once

#include "remotesetup/session/SetupSessionState.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vordel::remotesetup {

// The connection settings of one setup attempt and what the login reply told
// about the recorder. Texts are NUL-terminated multibyte strings, cut so that
// the terminator fits their field.
class SessionRecord {
public:
    static constexpr std::size_t kAddressSize = 64;
    static constexpr std::size_t kUserSize = 16;
    static constexpr std::size_t kPasswordSize = 16;
    // The menu tables hold 16 cameras; a larger channel count is limited to this.
    static constexpr std::uint32_t kMaxCameras = 16;

    SessionRecord() = default;
    SessionRecord(std::string_view address, std::int32_t port, std::string_view user, std::string_view password);
    // Overwrites the password field with zeros.
    ~SessionRecord();
    SessionRecord(const SessionRecord&) = default;
    SessionRecord& operator=(const SessionRecord&) = default;

    void setAddress(std::string_view address) { putText(m_address, address); }
    void setUser(std::string_view user) { putText(m_user, user); }
    void setPassword(std::string_view password) { putText(m_password, password); }
    void setPort(std::int32_t port) { m_port = port; }

    std::string_view address() const { return textOf(m_address); }
    std::string_view user() const { return textOf(m_user); }
    std::string_view password() const { return textOf(m_password); }
    std::int32_t port() const { return m_port; }

    // Mirror of the worker's state (0 once the session is freed).
    std::uint8_t state() const { return m_state; }
    void setState(SetupSessionState state) { m_state = static_cast<std::uint8_t>(state); }

    // Byte 7 of the login reply, exactly as the recorder sent it.
    std::uint32_t channelCount() const { return m_channelCount; }
    void setChannelCount(std::uint32_t count) { m_channelCount = count; }
    // The cameras the pages may touch: the channel count, at most 16.
    std::uint32_t cameraCount() const { return m_channelCount < kMaxCameras ? m_channelCount : kMaxCameras; }
    // True when the recorder reported more channels than the tables hold.
    bool channelCountLimited() const { return m_channelCount > kMaxCameras; }
    // Groups of four cameras (also the number of audio channels), at most 4.
    std::uint32_t groupCount() const { return cameraCount() / 4; }

    // Byte 5 of the login reply: nonzero selects the 25-frame rate list.
    std::uint8_t videoStandard() const { return m_videoStandard; }
    void setVideoStandard(std::uint8_t standard) { m_videoStandard = standard; }
    // Byte 4 of the login reply.
    std::uint32_t recorderType() const { return m_recorderType; }
    void setRecorderType(std::uint32_t type) { m_recorderType = type; }

private:
    template <std::size_t N>
    static void putText(std::array<char, N>& field, std::string_view text)
    {
        field.fill(0);
        const std::size_t length = std::min(text.size(), N - 1);
        std::copy_n(text.data(), length, field.data());
    }
    template <std::size_t N>
    static std::string_view textOf(const std::array<char, N>& field)
    {
        const auto end = std::find(field.begin(), field.end(), '\0');
        return {field.data(), static_cast<std::size_t>(end - field.begin())};
    }

    std::array<char, kAddressSize> m_address{};
    std::int32_t m_port = 0;
    std::array<char, kUserSize> m_user{};
    std::array<char, kPasswordSize> m_password{};
    std::uint8_t m_state = 0;
    std::uint32_t m_channelCount = 0;
    std::uint8_t m_videoStandard = 0;
    std::uint32_t m_recorderType = 0;
};

} // namespace vordel::remotesetup
