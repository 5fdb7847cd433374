#pragma once

#include "remotesetup/session/SetupLink.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vordel::remotesetup::test {

// A scripted link for the worker's unit tests. The recorder side is a map of
// sections; every call is logged so a test can check order and payloads. The
// script lives in a shared object the test keeps after the worker took the link.
class FakeSetupLink final : public SetupLink {
public:
    struct Packet {
        std::uint16_t type;
        std::vector<std::uint8_t> payload;
    };
    struct Read {
        std::uint32_t section;
        std::size_t capacity;
    };
    struct Write {
        std::uint32_t section;
        std::vector<std::uint8_t> data;
    };
    struct Script {
        // Results the link gives.
        bool createOk = true;
        int connectResult = 1;
        int initResult = 1;
        std::map<std::uint16_t, int> sendResultByType;   // default 1
        std::map<std::uint32_t, int> writeResultBySection;  // default 1
        std::map<std::uint32_t, int> readResultBySection;   // default 1
        std::map<std::uint32_t, std::size_t> readLengthBySection;  // default: the stored size
        // The recorder's sections.
        std::map<std::uint32_t, std::vector<std::uint8_t>> sections;

        // What happened.
        std::vector<std::string> calls;  // create, connect, init, send, read, write, disconnect, destroy
        std::vector<_tagConnectSocketInfo> connects;
        std::vector<Packet> sent;
        std::vector<Read> reads;
        std::vector<Write> writes;
        platform::Window* window = nullptr;
        bool haveSession = false;

        std::vector<Packet> sentOfType(std::uint16_t type) const;
        std::size_t count(const std::string& call) const;
    };

    explicit FakeSetupLink(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    bool create(platform::Window& window) override;
    int connect(const _tagConnectSocketInfo& info) override;
    int sendInitPacket() override;
    int sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) override;
    int readMenuInfo(std::uint32_t section, std::span<std::uint8_t> buffer, std::uint32_t& length) override;
    int writeMenuInfo(std::uint32_t section, std::span<const std::uint8_t> data) override;
    void disconnect() override;
    void destroy() override;

private:
    std::shared_ptr<Script> m_script;
};

} // namespace vordel::remotesetup::test
