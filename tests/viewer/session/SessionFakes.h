/*
 * Records what a ViewerSession does to its UI, link, media pipeline, event store, watchdog ticker
 * and neighbour table. Each class's public fields serve both ways: tests read them as counters and
 * captured data, and set them to steer results, for example acceptConnect, refusedTypes or
 * duringSearchDialog. FakeLink, FakeUi and FakeMedia append selected calls to one Journal they
 * hold by reference, so a test can compare the order of calls across objects with indexOf().
 * Mutexes guard the containers that accessor methods copy out. ManualTicker replaces real time, so
 * nothing ticks until the test calls advance().
 */
#pragma once

// Recording stand-ins for everything around a ViewerSession: the UI, the link,
// the media pipeline, the event list store, the watchdog ticker and the ARP
// table. Calls that matter for ordering go into one shared Journal.

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "linkapi/LinkRecords.h"
#include "platform/Window.h"
#include "viewer/session/EventListStore.h"
#include "viewer/session/NeighbourTable.h"
#include "viewer/session/ViewerLink.h"
#include "viewer/session/ViewerMedia.h"
#include "viewer/session/ViewerUi.h"
#include "viewer/session/WatchdogTicker.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace viewer::test {

// Ordered, mutex-guarded list of text entries shared by several recorders. Because of the lock,
// entries can be added from any thread.
class Journal {
public:
    void add(std::string entry)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }
    // Returns a copy taken under the lock, so callers can go through it while other threads keep
    // adding entries.
    std::vector<std::string> entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }
    // Index of the first entry equal to `entry`, or -1.
    int indexOf(const std::string& entry) const
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i] == entry)
                return static_cast<int>(i);
        return -1;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// One packet captured as it was sent, with its payload copied out of the caller's span.
struct SentPacket {
    std::uint16_t type = 0;
    std::vector<std::uint8_t> payload;

    // Reads a u32 at the given byte offset through ByteReader.
    std::uint32_t u32(std::size_t offset) const { return vordel::ByteReader(payload).u32(offset); }
    // Key code of a key packet (type 80).
    std::uint16_t keyCode() const
    {
        // Combines bytes 4 and 5 with byte 4 as the high byte, so bytes 0x01 and 0x2C give 0x012C.
        // Payloads shorter than six bytes give 0.
        return static_cast<std::uint16_t>(payload.size() >= 6 ? (payload[4] << 8) | payload[5] : 0);
    }
};

// Journal text for a key packet, with the code as four upper-case hex digits: code 0x2C gives
// "send key 0x002C".
inline std::string keyEntry(std::uint16_t code)
{
    char text[32];
    std::snprintf(text, sizeof text, "send key 0x%04X", code);
    return text;
}

// Records every packet; each call's result is configurable.
class FakeLink : public ViewerLink {
public:
    explicit FakeLink(Journal& journal) : m_journal(journal) {}

    // Records the connect info and the count even when acceptConnect is false, so a refused
    // connect still counts as an attempt.
    bool connect(const _tagConnectSocketInfo& info) override
    {
        std::lock_guard lock(m_mutex);
        connectInfo = info;
        ++connects;
        m_journal.add("link connect");
        return acceptConnect;
    }
    bool sendInitPacket() override
    {
        m_journal.add("link init");
        return acceptInit;
    }
    // Journals every packet, refused or not. A type listed in refusedTypes returns false and is
    // left out of packets, so sent() shows only accepted packets.
    bool sendPacket(std::uint16_t type, std::span<const std::uint8_t> payload) override
    {
        std::lock_guard lock(m_mutex);
        SentPacket sent{type, {payload.begin(), payload.end()}};
        m_journal.add(type == 80 ? keyEntry(sent.keyCode()) : "send " + std::to_string(type));
        if (refusedTypes.count(type) != 0)
            return false;
        packets.push_back(std::move(sent));
        return true;
    }
    // Stream sends are kept apart from packets and are never journaled or refused.
    bool sendStream(std::uint16_t type, std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(m_mutex);
        streams.push_back({type, {bytes.begin(), bytes.end()}});
        return true;
    }
    void disconnect() override
    {
        ++disconnects;
        m_journal.add("link disconnect");
    }

    // Copies under the lock. sentOfType() and types() build on this copy, so they never hold the
    // lock themselves.
    std::vector<SentPacket> sent() const
    {
        std::lock_guard lock(m_mutex);
        return packets;
    }
    std::vector<SentPacket> sentOfType(std::uint16_t type) const
    {
        std::vector<SentPacket> out;
        for (const auto& p : sent())
            if (p.type == type)
                out.push_back(p);
        return out;
    }
    std::vector<std::uint16_t> types() const
    {
        std::vector<std::uint16_t> out;
        for (const auto& p : sent())
            out.push_back(p.type);
        return out;
    }
    // Clears both packets and streams but leaves connects, disconnects and the journal as they
    // are.
    void clearSent()
    {
        std::lock_guard lock(m_mutex);
        packets.clear();
        streams.clear();
    }

    bool acceptConnect = true;
    bool acceptInit = true;
    // Packet types that sendPacket refuses. Tests may change this between messages.
    std::set<std::uint16_t> refusedTypes;
    _tagConnectSocketInfo connectInfo{};
    int connects = 0;
    int disconnects = 0;
    std::vector<SentPacket> packets;
    std::vector<SentPacket> streams;

private:
    Journal& m_journal;
    mutable std::mutex m_mutex;
};

class FakeUi : public ViewerUi {
public:
    explicit FakeUi(Journal& journal) : m_journal(journal) {}

    // A field that was never set reads as an empty string.
    std::u16string fieldText(ViewField field) const override
    {
        std::lock_guard lock(m_mutex);
        auto it = fields.find(field);
        return it == fields.end() ? std::u16string() : it->second;
    }
    int ptzChannel() const override
    {
        std::lock_guard lock(m_mutex);
        return channel;
    }
    void setPtzChannel(int value) override
    {
        std::lock_guard lock(m_mutex);
        channel = value;
    }
    void saveConnectionSettings() override
    {
        ++saves;
        m_journal.add("ui save settings");
    }
    void setButtonEnabled(std::uint32_t id, bool enabled) override
    {
        std::lock_guard lock(m_mutex);
        enabledButtons[id] = enabled;
    }
    void setButtonOn(std::uint32_t id, bool on) override
    {
        std::lock_guard lock(m_mutex);
        onButtons[id] = on;
    }
    // A button with no recorded state reads as off, and so does enabled() below.
    bool buttonOn(std::uint32_t id) const override
    {
        std::lock_guard lock(m_mutex);
        auto it = onButtons.find(id);
        return it != onButtons.end() && it->second;
    }
    bool enabled(std::uint32_t id) const
    {
        std::lock_guard lock(m_mutex);
        auto it = enabledButtons.find(id);
        return it != enabledButtons.end() && it->second;
    }

    bool keyPanelExists() const override { return keyPanel; }
    void createKeyPanel() override { keyPanel = true; m_journal.add("ui create key panel"); }
    void showKeyPanel(bool visible) override { keyPanelVisible = visible; }
    // Journals only when a key panel existed, so destroying twice leaves one entry. The same holds
    // for the playback panel and the setup sheet.
    void destroyKeyPanel() override
    {
        if (keyPanel)
            m_journal.add("ui destroy key panel");
        keyPanel = false;
        keyPanelVisible = false;
    }
    void refreshKeyPanel() override { ++keyPanelRefreshes; }
    int workerChangesDiscarded = 0;
    void discardWorkerChanges() override { ++workerChangesDiscarded; }

    bool playbackPanelExists() const override { return playbackPanel; }
    void createPlaybackPanel() override { playbackPanel = true; }
    void showPlaybackPanel(bool visible) override { playbackPanelVisible = visible; }
    void destroyPlaybackPanel() override
    {
        if (playbackPanel)
            m_journal.add("ui destroy playback panel");
        playbackPanel = false;
        playbackPanelVisible = false;
    }

    bool setupSheetExists() const override { return setupSheet; }
    void createSetupSheet() override { setupSheet = true; }
    void showSetupSheet() override { setupSheetVisible = true; }
    void hideSetupSheet() override { setupSheetVisible = false; }
    void destroySetupSheet() override
    {
        if (setupSheet)
            m_journal.add("ui destroy setup sheet");
        setupSheet = false;
        setupSheetVisible = false;
    }
    void applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type) override
    {
        streamSettings = {quality, frameRate, type};
    }
    void applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channelValue) override
    {
        audioSettings = {microphone, sound, channelValue};
    }

    void showWaitingDialog(const std::string& text) override
    {
        waitingDialog = true;
        waitingText = text;
    }
    void destroyWaitingDialog() override { waitingDialog = false; }

    // Counts the run and stores the range, then calls the test's duringSearchDialog hook, if one
    // is set, while still inside the call.
    void runSearchDialog(const vordel::DvrTime& first, const vordel::DvrTime& last) override
    {
        ++searchDialogRuns;
        searchRange = {first, last};
        if (duringSearchDialog)
            duringSearchDialog();
    }
    platform::Window* searchDialogWindow() override { return searchWindow; }
    void closeHost() override { ++hostCloses; }

    std::map<ViewField, std::u16string> fields;
    int channel = 1;
    int saves = 0;
    std::map<std::uint32_t, bool> enabledButtons;
    std::map<std::uint32_t, bool> onButtons;
    bool keyPanel = false, keyPanelVisible = false;
    int keyPanelRefreshes = 0;
    bool playbackPanel = false, playbackPanelVisible = false;
    bool setupSheet = false, setupSheetVisible = false;
    std::optional<std::array<std::uint32_t, 3>> streamSettings;
    std::optional<std::array<std::uint32_t, 3>> audioSettings;
    bool waitingDialog = false;
    std::string waitingText;
    int searchDialogRuns = 0;
    std::optional<std::pair<vordel::DvrTime, vordel::DvrTime>> searchRange;
    // Optional hook run inside runSearchDialog, so a test can act while the dialog is up.
    std::function<void()> duringSearchDialog;
    platform::Window* searchWindow = nullptr;
    int hostCloses = 0;

private:
    Journal& m_journal;
    mutable std::mutex m_mutex;
};

class FakeMedia : public ViewerMedia {
public:
    explicit FakeMedia(Journal& journal) : m_journal(journal) {}

    void recreateDecoder() override { ++decoderRecreations; }
    void resetCounters() override { ++counterResets; }
    void startWorkers() override { workersRunning = true; }
    void stopWorkers() override { workersRunning = false; }
    // Frames and their infos are pushed together under one lock, so the two vectors stay the same
    // length for framesCopy().
    void videoFrameIn(std::span<const std::uint8_t> frame, const StreamInfo& info) override
    {
        std::lock_guard lock(m_mutex);
        frames.push_back({frame.begin(), frame.end()});
        frameInfos.push_back(info);
    }
    void emptyQueues() override { ++queueEmptyings; m_journal.add("media empty queues"); }
    void clearDisplay() override { ++displayClears; }
    void resetAfterDisconnect() override { ++disconnectResets; }
    void setCameraTitle(std::uint32_t channel, std::span<const std::uint8_t> title) override
    {
        titles.emplace_back(channel, std::string(title.begin(), title.end()));
    }
    void audioIn(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs) override
    {
        audio.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), timestampMs);
    }
    void allowSoundStart() override { ++soundStarts; }
    void stopSound() override { ++soundStops; }
    void startMicrophone() override { ++micStarts; }
    void stopMicrophone() override { ++micStops; }
    void microphoneDataIn(std::span<const std::uint8_t> bytes) override { micBytes += bytes.size(); }

    std::size_t frameCount() const
    {
        std::lock_guard lock(m_mutex);
        return frames.size();
    }
    // Pairs each frame with its info by index, copied under the lock.
    std::vector<std::pair<std::vector<std::uint8_t>, StreamInfo>> framesCopy() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::pair<std::vector<std::uint8_t>, StreamInfo>> out;
        for (std::size_t i = 0; i < frames.size(); ++i)
            out.emplace_back(frames[i], frameInfos[i]);
        return out;
    }

    int decoderRecreations = 0, counterResets = 0, queueEmptyings = 0, displayClears = 0, disconnectResets = 0;
    bool workersRunning = false;
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<StreamInfo> frameInfos;
    std::vector<std::pair<std::uint32_t, std::string>> titles;
    std::vector<std::pair<std::vector<std::uint8_t>, std::uint32_t>> audio;
    int soundStarts = 0, soundStops = 0, micStarts = 0, micStops = 0;
    std::size_t micBytes = 0;

private:
    Journal& m_journal;
    mutable std::mutex m_mutex;
};

// Tracks whether a month's event list has fully arrived. It counts records, and a count is
// accepted only when it matches the data length at 32 bytes per record.
class FakeEventStore : public EventListStore {
public:
    bool beginMonthFile(std::uint32_t total, std::uint32_t count, int year, int month,
                        std::span<const std::uint8_t> data) override
    {
        begins.push_back({total, count, year, month, data.size()});
        expected = total;
        // A begin whose count does not match its data starts received at 0. Traced: total 5, count
        // 3 with 96 bytes gives received 3 and returns false.
        received = count == data.size() / 32 ? count : 0;
        return received >= expected;
    }
    bool appendChunk(std::uint32_t count, std::span<const std::uint8_t> data) override
    {
        ++appends;
        // Continuing that trace, count 2 with 64 bytes brings received to 5 and returns true. A
        // mismatched chunk adds nothing but is still counted in appends.
        if (count == data.size() / 32)
            received += count;
        return received >= expected;
    }
    void setTimeRules(const TimeManager& rules) override { timeRules.push_back(rules); }

    struct Begin {
        std::uint32_t total, count;
        int year, month;
        std::size_t size;
    };
    std::vector<Begin> begins;
    int appends = 0;
    std::uint32_t expected = 0, received = 0;
    std::vector<TimeManager> timeRules;
};

// A ticker the test drives by hand: advance() moves its clock and, while it
// runs, delivers a tick every `stepMs` milliseconds of that clock (1 ms unless
// asked; a step left part-way carries over to the next advance()).
class ManualTicker : public WatchdogTicker {
public:
    using WatchdogTicker::start;
    // The NextTick argument is ignored: the test alone decides when ticks happen, through
    // advance().
    void start(Tick tick, NextTick) override
    {
        m_tick = std::move(tick);
        ++starts;
    }
    // Counts a stop only when a tick callback was set, so repeated stops count once.
    void stop() override
    {
        if (m_tick)
            ++stops;
        m_tick = nullptr;
    }
    bool running() const override { return static_cast<bool>(m_tick); }
    std::uint64_t nowMs() const override { return m_nowMs; }
    // Worked trace with stepMs 5: advance(7) ticks once with 5 at the fifth millisecond and
    // carries 2. A following advance(3) ticks with 5 at its third millisecond.
    void advance(std::uint32_t milliseconds, std::uint32_t stepMs = 1)
    {
        for (std::uint32_t i = 0; i < milliseconds; ++i) {
            ++m_nowMs;
            if (++m_untickedMs < stepMs)
                continue;
            if (m_tick)
                m_tick(m_untickedMs);
            // The carried step resets even when no tick callback is set, so milliseconds that pass
            // while stopped are not delivered later.
            m_untickedMs = 0;
        }
    }
    int starts = 0, stops = 0;

private:
    Tick m_tick;
    // The clock starts at 1000 and never resets between advances.
    std::uint64_t m_nowMs = 1000;  // any origin
    std::uint32_t m_untickedMs = 0;
};

class FakeNeighbours : public NeighbourTable {
public:
    void deleteAll() override { ++deletions; }
    int deletions = 0;
};

} // namespace viewer::test
