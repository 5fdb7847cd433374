/*
 * Test implementations of the decoder, clock, display, view, sound device and microphone that the
 * media pipeline drives. Each one keeps what it was asked to do in vectors behind its own mutex
 * and hands out copies, so a test thread can read them while pipeline workers are still writing.
 * Values that tests poll in loops are atomics read without a lock: the clock time, the display's
 * frame count and the view's flags. RecordingDisplay can move a FakeClock forward for each drawn
 * frame, which is how tests make frames late for pacing. FakeSoundDevice keeps the callback given
 * to open, so a test can fire it.
 */
#pragma once

// Stand-ins for the decoder, display, clock, sound device and view that the
// media tests drive.

#include "viewer/media/MediaClock.h"
#include "viewer/media/Microphone.h"
#include "viewer/media/SoundDevice.h"
#include "viewer/media/VideoDecoder.h"
#include "viewer/media/VideoDisplay.h"
#include "viewer/session/MediaHost.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace viewer::test {

// Decodes nothing: "pictures" of a fixed size, filled with the byte that
// follows the start code, so tests can tell frames apart.
class FakeDecoder final : public VideoDecoder {
public:
    // Picture: every byte is the byte after the start code. Comb: even rows
    // 200, odd rows 0. Fail / Throw: a failed or faulting decode.
    enum class Mode { Picture, Comb, Fail, Throw };

    bool decode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output, PictureSize& size) override
    {
        std::lock_guard lock(m_mutex);
        // Logs before looking at the mode, so failed and throwing decodes still show up as
        // "decode" in the log.
        m_log.push_back("decode");
        if (m_mode == Mode::Throw)
            throw std::runtime_error("decoder fault");
        if (m_mode == Mode::Fail)
            return false;
        // The picture is written in tight rows of width * 3 bytes, with no stride padding. A size
        // too large for output, such as 1920 x 1080 x 3, fails instead of writing.
        const std::size_t bytes = std::size_t{m_size.width} * m_size.height * 3;
        if (bytes > output.size())
            return false;
        // Byte 4 is the first after a four-byte start code; shorter input fills with 0.
        const std::uint8_t fill = input.size() > 4 ? input[4] : 0;
        const std::size_t row = std::size_t{m_size.width} * 3;
        for (std::size_t y = 0; y < m_size.height; ++y)
            std::fill_n(output.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                        m_mode == Mode::Comb ? (y % 2 == 0 ? 200 : 0) : fill);
        // size is written only when the decode succeeds.
        size = m_size;
        return true;
    }
    void clearMemory() override
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back("clear");
    }
    // clearMemory and recreate only log, so tests can check their order against decodes.
    void recreate() override
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back("recreate");
    }

    void setMode(Mode mode)
    {
        std::lock_guard lock(m_mutex);
        m_mode = mode;
    }
    void setSize(std::uint32_t width, std::uint32_t height)
    {
        std::lock_guard lock(m_mutex);
        m_size = {width, height};
    }
    std::vector<std::string> log() const
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }

private:
    mutable std::mutex m_mutex;
    Mode m_mode = Mode::Picture;
    // 64 x 48 by default, the size the pipeline tests expect to be drawn.
    PictureSize m_size{64, 48};
    std::vector<std::string> m_log;
};

// A clock the test moves; sleeping records the request and moves the clock.
class FakeClock final : public MediaClock {
public:
    // The clock starts at 1000 ms; nowMs reads the atomic without taking the mutex.
    std::uint64_t nowMs() const override { return m_now.load(); }
    // Ignores the stop token and returns at once after advancing the clock by the request, so
    // pacing sleeps cost no real time but the clock moves as if they had happened.
    void sleepMs(std::uint32_t ms, std::stop_token) override
    {
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(ms);
        m_now += ms;
    }
    // RecordingDisplay also calls this to charge drawing time, possibly from a worker thread.
    void advance(std::uint64_t ms) { m_now += ms; }
    std::vector<std::uint32_t> sleeps() const
    {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    std::atomic<std::uint64_t> m_now{1000};
    mutable std::mutex m_mutex;
    std::vector<std::uint32_t> m_sleeps;
};

// Records every display call.
class RecordingDisplay final : public VideoDisplay {
public:
    struct Frame {
        std::uint32_t width;
        std::uint32_t height;
        std::vector<std::uint8_t> pixels;
    };

    void setDivision(std::uint32_t a, std::uint32_t b) override { add("division " + pair(a, b)); }
    void setDivisionPip(std::uint32_t a, std::uint32_t b) override { add("pip " + pair(a, b)); }
    void setMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) override
    {
        add("margin " + pair(a, b) + "," + pair(c, d));
    }
    void setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                 std::uint32_t minute, std::uint32_t second) override
    {
        add("time " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + " "
            + std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second));
    }
    void displayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) override
    {
        // Moves the clock before taking the display's mutex; the clock's time is atomic and needs
        // no lock here.
        if (m_clock)
            m_clock->advance(m_drawCostMs);
        std::lock_guard lock(m_mutex);
        m_calls.push_back("video " + pair(width, height));
        // Copies width * height * 3 bytes, the tight-row size the fake decoder writes.
        m_frames.push_back({width, height, std::vector<std::uint8_t>(pixels, pixels + std::size_t{width} * height * 3)});
        // Counted in a separate atomic so tests can poll frameCount without the mutex.
        ++m_frameCount;
    }
    void setCameraTitle(std::uint32_t channel, const std::array<std::uint8_t, kTitleBytes>& title) override
    {
        // strnlen stops at the first zero byte but never reads past kTitleBytes, so a full title
        // without a zero shows whole and zero padding is left out.
        add("title " + std::to_string(channel) + " "
            + std::string(reinterpret_cast<const char*>(title.data()), strnlen(reinterpret_cast<const char*>(title.data()), title.size())));
    }
    void clear() override { add("clear"); }

    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::vector<Frame> frames() const
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    std::size_t frameCount() const { return m_frameCount.load(); }
    // Drawing takes `costMs` on `clock`.
    void setDrawCost(FakeClock* clock, std::uint64_t costMs)
    {
        // These fields are written without the mutex, so the tests set them while no frame is
        // being drawn.
        m_clock = clock;
        m_drawCostMs = costMs;
    }
    // Clears the recorded calls and frames but leaves frameCount as it was.
    void forget()
    {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
        m_frames.clear();
    }

private:
    static std::string pair(std::uint32_t a, std::uint32_t b) { return std::to_string(a) + "," + std::to_string(b); }
    void add(std::string call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<Frame> m_frames;
    std::atomic<std::size_t> m_frameCount{0};
    FakeClock* m_clock = nullptr;
    std::uint64_t m_drawCostMs = 0;
};

// The view as the workers see it.
class FakeHost final : public MediaHost {
public:
    void showStatusText(std::string_view text, std::stop_token) override { add(m_texts, std::string(text)); }
    void addDiagnosticLine(std::string_view line, std::stop_token) override { add(m_lines, std::string(line)); }
    void applyFrameStatus(const FrameStatusBlock& status, std::stop_token) override
    {
        std::lock_guard lock(m_mutex);
        m_statusModes.push_back(status.mode);
    }
    // enabled and deinterlace are public atomics that the tests flip between steps.
    bool displayEnabled() const override { return enabled.load(); }
    std::uint8_t deinterlaceOff() const override { return deinterlace.load(); }
    DisplayDateTime toDisplayTime(const vordel::DvrTime& t) const override
    {
        // One hour ahead of the recorder, so a test sees the conversion was used.
        return {t.year, t.month, t.day, t.hour + 1, t.minute, t.second};
    }
    bool sendTalkAudio(std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(m_mutex);
        // With talking false the bytes are refused and not recorded, so the caller sees a failed
        // send.
        if (!talking)
            return false;
        m_talk.emplace_back(bytes.begin(), bytes.end());
        return true;
    }

    std::vector<std::string> texts() const { return copy(m_texts); }
    std::vector<std::string> lines() const { return copy(m_lines); }
    std::vector<std::uint8_t> statusModes() const
    {
        std::lock_guard lock(m_mutex);
        return m_statusModes;
    }
    std::vector<std::vector<std::uint8_t>> talk() const
    {
        std::lock_guard lock(m_mutex);
        return m_talk;
    }

    std::atomic<bool> enabled{true};
    // Returned by deinterlaceOff. The margin table shows that 0 repairs a 640-wide comb and 1
    // leaves it, so this default of 1 means no repair.
    std::atomic<std::uint8_t> deinterlace{1};
    bool talking = true;  // guarded by m_mutex

private:
    void add(std::vector<std::string>& to, std::string value)
    {
        std::lock_guard lock(m_mutex);
        to.push_back(std::move(value));
    }
    std::vector<std::string> copy(const std::vector<std::string>& from) const
    {
        std::lock_guard lock(m_mutex);
        return from;
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_lines;
    std::vector<std::uint8_t> m_statusModes;
    std::vector<std::vector<std::uint8_t>> m_talk;
};

// A looping buffer in memory; the test plays it segment by segment.
class FakeSoundDevice final : public SoundDevice {
public:
    explicit FakeSoundDevice(bool opens = true) : m_opens(opens) {}

    // Keeps the callback even when open reports failure. With m_opens false, the pipeline makes no
    // sound player.
    bool open(Notify notify) override
    {
        m_notify = std::move(notify);
        return m_opens;
    }
    void writeSegment(unsigned index, std::span<const std::uint8_t> bytes) override
    {
        std::lock_guard lock(m_mutex);
        // The segment index picks the byte offset index * kSegmentBytes in the looping buffer.
        std::copy(bytes.begin(), bytes.end(), m_buffer.begin() + index * kSegmentBytes);
        m_written.push_back(index);
    }
    void rewind() override
    {
        std::lock_guard lock(m_mutex);
        ++m_rewinds;
    }
    void play() override
    {
        std::lock_guard lock(m_mutex);
        m_playing = true;
    }
    void stop() override
    {
        std::lock_guard lock(m_mutex);
        m_playing = false;
    }
    int volume() const override
    {
        std::lock_guard lock(m_mutex);
        return m_volume;
    }
    void setVolume(int value) override
    {
        std::lock_guard lock(m_mutex);
        m_volume = value;
    }

    // The first byte of segment `index`.
    std::uint8_t segmentByte(unsigned index) const
    {
        std::lock_guard lock(m_mutex);
        return m_buffer[index * kSegmentBytes];
    }
    std::vector<unsigned> written() const
    {
        std::lock_guard lock(m_mutex);
        return m_written;
    }
    bool isPlaying() const
    {
        std::lock_guard lock(m_mutex);
        return m_playing;
    }
    int rewinds() const
    {
        std::lock_guard lock(m_mutex);
        return m_rewinds;
    }
    // What the device's own notification would do.
    void notify(unsigned segment)
    {
        // Runs the callback on the calling thread and outside the mutex, so the callback can call
        // back into this device without deadlocking. Before open it does nothing.
        if (m_notify)
            m_notify(segment);
    }

private:
    bool m_opens;
    Notify m_notify;
    mutable std::mutex m_mutex;
    std::array<std::uint8_t, kBufferBytes> m_buffer{};
    std::vector<unsigned> m_written;
    bool m_playing = false;
    int m_rewinds = 0;
    // This is the volume reported until setVolume changes it.
    int m_volume = -600;
};

class FakeMicrophone final : public Microphone {
public:
    // Each start is counted in an atomic owned by the test, which must outlive the microphone.
    explicit FakeMicrophone(std::atomic<int>& starts) : m_starts(starts) {}
    bool start() override
    {
        ++m_starts;
        return true;
    }
    // stop does nothing, so only starts can be observed.
    void stop() override {}

private:
    std::atomic<int>& m_starts;
};

} // namespace viewer::test
