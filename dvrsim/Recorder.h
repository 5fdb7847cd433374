#pragma once

#include "common/DvrTime.h"
#include "dvrsim/AccountStore.h"
#include "dvrsim/EventGenerator.h"
#include "dvrsim/LoginPolicy.h"
#include "dvrsim/MenuStore.h"
#include "dvrsim/RecorderClock.h"
#include "dvrsim/RecorderMedia.h"
#include "dvrsim/RecorderPackets.h"
#include "dvrsim/SimulatorOptions.h"
#include "dvrsim/SimulatorStats.h"
#include "dvrsim/TimeZoneSetting.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace dvrsim {

// State of the one simulated recorder that every connection shares:
// profile, accounts, menu, clock, zone, stream and audio settings, the talk
// channel and the counters. Thread-safe.
class Recorder {
public:
    // Errors (an unreadable state folder) come back through `error` with a null result.
    static std::unique_ptr<Recorder> create(const SimulatorOptions& options, RecorderMedia& media,
                                            std::string& error);

    const SimulatorOptions& options() const { return m_options; }
    RecorderMedia& media() { return m_media; }
    MenuStore& menu() { return *m_menu; }
    const MenuProfile& menuProfile() const { return m_profile; }
    RecorderClock& clock() { return m_clock; }

    // Decides a login; a success takes one session place until logout().
    LoginDecision login(std::span<const std::uint8_t> payload);
    void logout();
    // The reply for a decision (profile bytes and a new client id on success).
    packets::LoginReply loginReply(const LoginDecision& decision);

    // First and last recorded moment (recorder time).
    std::pair<vordel::DvrTime, vordel::DvrTime> recordedRange() const;
    // Event records of a month and the record list, clipped to the recorded range.
    std::vector<std::uint8_t> eventRecords(int year, int month) const;
    std::vector<std::uint8_t> recordList() const;
    // Camera titles of the menu's channel section, one per camera.
    std::vector<std::string> cameraTitles() const;

    TimeZoneSetting timeZone() const;
    // Takes the zone of a committed date/time section (bias, zone row's rule, switch).
    void applyDateTimeSection(std::span<const std::uint8_t> section);

    packets::StreamSettings streamSettings() const;
    void setStreamSettings(const packets::StreamSettings& settings);
    packets::AudioSettings audioSettings() const;
    void setAudioSettings(const packets::AudioSettings& settings);

    // The talk channel is held by one connection at a time.
    bool acquireTalk(std::uint64_t connection);
    void releaseTalk(std::uint64_t connection);

    // Changes counters under the lock.
    void count(const std::function<void(SimulatorStats&)>& change);
    SimulatorStats stats() const;

private:
    Recorder(const SimulatorOptions& options, RecorderMedia& media, AccountStore accounts);

    const SimulatorOptions m_options;
    RecorderMedia& m_media;
    const AccountStore m_accounts;
    RecorderClock m_clock;
    MenuProfile m_profile;
    EventGenerator m_events;
    std::unique_ptr<MenuStore> m_menu;

    mutable std::mutex m_mutex;
    std::uint32_t m_activeSessions = 0;            // guarded by m_mutex
    std::uint32_t m_nextClientId = 0x1001;         // guarded by m_mutex
    TimeZoneSetting m_zone;                        // guarded by m_mutex
    packets::StreamSettings m_stream;              // guarded by m_mutex
    packets::AudioSettings m_audio;                // guarded by m_mutex
    std::optional<std::uint64_t> m_talkOwner;      // guarded by m_mutex
    SimulatorStats m_stats;                        // guarded by m_mutex
};

} // namespace dvrsim
