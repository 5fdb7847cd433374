#pragma once

#include "viewer/media/StreamTap.h"
#include "viewer/media/capture/ClipRecorder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vordel::capture {

// Clip export of the received stream: listens to the media as it arrives
// (window thread) and records it into an MP4 file on its own thread
// ("clip-writer"), so the window thread never waits for the disk. While no
// clip is being recorded the received media is not even copied.
class ClipExport final : public viewer::StreamTap {
public:
    // Received media waiting for the writer above this is dropped (a disk too
    // slow for the stream); the clip then continues from the next key frame.
    static constexpr std::size_t kMaxPendingBytes = 32u * 1024 * 1024;
    static constexpr const char* kThreadName = "clip-writer";

    // Told about each clip's start and end, on the writer thread.
    using Listener = std::function<void(const ClipEvent& event)>;

    explicit ClipExport(Listener listener);
    // Ends a clip being recorded (its file is finished) and stops the writer.
    ~ClipExport() override;
    ClipExport(const ClipExport&) = delete;
    ClipExport& operator=(const ClipExport&) = delete;

    // Starts a clip; it begins with the next key frame. False while one is recorded.
    bool start(ClipSettings settings, ClipRecorder::NameForFrame name);
    // Ends the clip being recorded; the writer finishes its file.
    void stop();
    // True from start() until the clip ends (stop, the session's end, the size limit, a failure).
    bool recording() const { return m_recording.load(); }
    // Returns once everything handed over so far has been written (tests, benchmarks).
    void waitUntilWritten();

    // StreamTap (window thread).
    void videoFrameReceived(std::span<const std::uint8_t> frame, const viewer::StreamInfo& info) override;
    void audioReceived(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs) override;
    void streamEnded() override;

private:
    struct Item {
        enum class Kind { Start, Video, Audio, Stop, Quit };
        Item() = default;
        explicit Item(Kind what) : kind(what) {}
        Kind kind = Kind::Video;
        std::vector<std::uint8_t> bytes;
        viewer::StreamInfo info;
        std::uint32_t timestampMs = 0;
        bool afterGap = false;
        ClipEnd end = ClipEnd::Operator;
        std::optional<ClipSettings> settings;
        ClipRecorder::NameForFrame name;
    };

    void enqueue(Item item);
    void stopWith(ClipEnd why);
    void run();
    void handle(Item& item);
    void report(const std::optional<ClipEvent>& event);

    Listener m_listener;
    std::atomic<bool> m_recording{false};  // written under m_mutex, read anywhere
    bool m_gap = false;  // window thread only: media was dropped since the last queued frame

    std::mutex m_mutex;
    std::condition_variable m_wake;  // waits on m_items and m_busy
    std::deque<Item> m_items;        // guarded by m_mutex
    std::size_t m_pendingBytes = 0;  // guarded by m_mutex
    bool m_busy = false;             // guarded by m_mutex: the writer is handling an item

    std::unique_ptr<ClipRecorder> m_recorder;  // writer thread only
    std::thread m_thread;
};

} // namespace vordel::capture
