/*
 * A scripted SetupLink for tests, backed by a Script shared with the test. Each call logs its name
 * in `calls` and records its arguments, then answers with the scripted result. Successful writes
 * go into the `sections` map, and later reads copy from that map, so a write followed by a read of
 * the same section returns what was written.
 */
#include "FakeSetupLink.h"

#include <algorithm>
#include <cstring>

namespace vordel::remotesetup::test {

std::vector<FakeSetupLink::Packet> FakeSetupLink::Script::sentOfType(std::uint16_t type) const
{
    // The matching packets are copied in the order they were sent.
    std::vector<Packet> result;
    for (const Packet& packet : sent)
        if (packet.type == type)
            result.push_back(packet);
    return result;
}

std::size_t FakeSetupLink::Script::count(const std::string& call) const
{
    // Counts exact matches of a logged call name, such as "send".
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

bool FakeSetupLink::create(platform::Window& window)
{
    // The call is logged before the outcome is checked, so a failed create still shows up in
    // `calls`.
    m_script->calls.push_back("create");
    if (!m_script->createOk)
        return false;
    m_script->window = &window;
    m_script->haveSession = true;
    return true;
}

int FakeSetupLink::connect(const _tagConnectSocketInfo& info)
{
    m_script->calls.push_back("connect");
    m_script->connects.push_back(info);
    return m_script->connectResult;
}

int FakeSetupLink::sendInitPacket()
{
    m_script->calls.push_back("init");
    return m_script->initResult;
}

int FakeSetupLink::sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload)
{
    m_script->calls.push_back("send");
    m_script->sent.push_back({type, {payload.begin(), payload.end()}});
    const auto it = m_script->sendResultByType.find(type);
    // A type with no scripted result succeeds with 1.
    return it == m_script->sendResultByType.end() ? 1 : it->second;
}

int FakeSetupLink::readMenuInfo(std::uint32_t section, std::span<std::uint8_t> buffer, std::uint32_t& length)
{
    m_script->calls.push_back("read");
    m_script->reads.push_back({section, buffer.size()});
    // Zeroed first, so every path that returns 0 reports no bytes.
    length = 0;
    const auto result = m_script->readResultBySection.find(section);
    // Only a scripted 0 fails the read. Any other scripted value falls through to a normal read,
    // and so does an unscripted section.
    if (result != m_script->readResultBySection.end() && result->second == 0)
        return 0;
    const auto stored = m_script->sections.find(section);
    if (stored == m_script->sections.end())
        return 0;
    // The copy is clipped to the caller's buffer first, then to a forced length. For example, 100
    // stored bytes, a 64-byte buffer and a forced length of 10 copy 10 bytes.
    std::size_t count = std::min(stored->second.size(), buffer.size());
    const auto forced = m_script->readLengthBySection.find(section);
    if (forced != m_script->readLengthBySection.end())
        count = std::min(count, forced->second);
    std::memcpy(buffer.data(), stored->second.data(), count);
    length = static_cast<std::uint32_t>(count);
    return 1;
}

int FakeSetupLink::writeMenuInfo(std::uint32_t section, std::span<const std::uint8_t> data)
{
    m_script->calls.push_back("write");
    m_script->writes.push_back({section, {data.begin(), data.end()}});
    const auto it = m_script->writeResultBySection.find(section);
    const int result = it == m_script->writeResultBySection.end() ? 1 : it->second;
    // Only a write answered with 1 replaces the stored section. A failed write is still recorded
    // in `writes`, but later reads see the old bytes.
    if (result == 1)
        m_script->sections[section].assign(data.begin(), data.end());
    return result;
}

void FakeSetupLink::disconnect()
{
    // Only logs the call. The session and window stay set until destroy.
    m_script->calls.push_back("disconnect");
}

void FakeSetupLink::destroy()
{
    m_script->calls.push_back("destroy");
    m_script->haveSession = false;
    m_script->window = nullptr;
}

} // namespace vordel::remotesetup::test
