/*
 * Hands the received media from the window thread to a writer thread, where a ClipRecorder turns
 * it into a clip. start() and stop() change m_recording and queue Start or Stop items under the
 * same mutex as the media, so the writer handles them in order with the frames around them. While
 * no clip is recorded, nothing is copied. Queued bytes are capped; a dropped frame marks the next
 * queued one, and the recorder then waits for a key frame. The destructor ends any clip, queues
 * Quit and joins the thread.
 */
#include "viewer/media/capture/ClipExport.h"

#include "platform/ThreadName.h"

#include <algorithm>
#include <utility>

namespace vordel::capture {

ClipExport::ClipExport(Listener listener) : m_listener(std::move(listener))
{
    // The thread starts in the body, after every member is constructed, because run() uses the
    // mutex, queue and condition variable at once.
    m_thread = std::thread([this] { run(); });
}

ClipExport::~ClipExport()
{
    // The Stop item is queued before Quit, so the writer finishes a clip in progress before it
    // returns; stopWith() does nothing when no clip is recorded.
    stopWith(ClipEnd::Operator);
    enqueue(Item(Item::Kind::Quit));
    m_thread.join();
}

bool ClipExport::start(ClipSettings settings, ClipRecorder::NameForFrame name)
{
    Item item{Item::Kind::Start};
    item.settings = std::move(settings);
    item.name = std::move(name);
    {
        std::lock_guard lock(m_mutex);
        // Testing and setting the flag under the lock that guards the queue keeps Start and Stop
        // items alternating in it; a second start() while recording queues nothing.
        if (m_recording.load())
            return false;
        m_recording.store(true);
        m_items.push_back(std::move(item));
    }
    m_gap = false;
    m_wake.notify_all();
    return true;
}

void ClipExport::stop()
{
    stopWith(ClipEnd::Operator);
}

void ClipExport::streamEnded()
{
    stopWith(ClipEnd::LinkEnded);
}

void ClipExport::stopWith(ClipEnd why)
{
    Item item{Item::Kind::Stop};
    item.end = why;
    {
        std::lock_guard lock(m_mutex);
        if (!m_recording.load())
            return;
        m_recording.store(false);
        m_items.push_back(std::move(item));
    }
    m_wake.notify_all();
}

void ClipExport::videoFrameReceived(std::span<const std::uint8_t> frame, const viewer::StreamInfo& info)
{
    if (!m_recording.load())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Only video is held to the cap. Example: with 30 MiB queued, a 3 MiB frame makes 33 MiB,
        // above 32 MiB, so it is dropped and the gap is noted.
        if (m_pendingBytes + frame.size() > kMaxPendingBytes) {
            m_gap = true;
            return;
        }
    }
    Item item{Item::Kind::Video};
    item.bytes.assign(frame.begin(), frame.end());
    item.info = info;
    // Takes and clears the flag, so only the first frame queued after a drop tells the recorder to
    // wait for a key frame.
    item.afterGap = std::exchange(m_gap, false);
    enqueue(std::move(item));
}

void ClipExport::audioReceived(std::span<const std::uint8_t> bytes, std::uint32_t timestampMs)
{
    if (!m_recording.load())
        return;
    Item item{Item::Kind::Audio};
    item.bytes.assign(bytes.begin(), bytes.end());
    item.timestampMs = timestampMs;
    enqueue(std::move(item));
}

void ClipExport::enqueue(Item item)
{
    {
        std::lock_guard lock(m_mutex);
        m_pendingBytes += item.bytes.size();
        m_items.push_back(std::move(item));
    }
    m_wake.notify_all();
}

void ClipExport::waitUntilWritten()
{
    std::unique_lock lock(m_mutex);
    // m_busy also counts, so an item already taken off the queue but still being written keeps
    // this waiting; run() notifies after clearing it.
    m_wake.wait(lock, [this] { return m_items.empty() && !m_busy; });
}

void ClipExport::run()
{
    platform::setCurrentThreadName(kThreadName);
    for (;;) {
        Item item;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_items.empty(); });
            item = std::move(m_items.front());
            m_items.pop_front();
            m_pendingBytes -= item.bytes.size();
            // Set before the lock is released, so waitUntilWritten() never sees an empty queue
            // while an item is still in work.
            m_busy = true;
        }
        // Quit is not passed to handle(): the loop first clears m_busy and wakes waiters, then
        // returns.
        const bool quit = item.kind == Item::Kind::Quit;
        if (!quit)
            handle(item);
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_wake.notify_all();
        if (quit)
            return;
    }
}

void ClipExport::handle(Item& item)
{
    switch (item.kind) {
    case Item::Kind::Start:
        // Start items always carry settings, set by start().
        m_recorder = std::make_unique<ClipRecorder>(std::move(*item.settings), std::move(item.name));
        return;
    case Item::Kind::Stop:
        if (m_recorder) {
            report(m_recorder->finish(item.end));
            m_recorder.reset();
        }
        return;
    case Item::Kind::Video:
        if (!m_recorder)
            return;
        if (item.afterGap)
            m_recorder->gap();
        report(m_recorder->video(item.bytes, item.info));
        break;
    case Item::Kind::Audio:
        if (!m_recorder)
            return;
        report(m_recorder->audio(item.bytes, item.timestampMs));
        break;
    case Item::Kind::Quit:
        return;
    }
    // Reached only after a Video or Audio item that found a recorder.
    if (m_recorder->ended()) {
        // The clip ended by itself (size limit, failure): media still queued
        // is for nobody, and recording stops unless a new clip was started.
        m_recorder.reset();
        std::lock_guard lock(m_mutex);
        // A Start still queued means the operator already stopped and started again; clearing
        // m_recording would then mark the new clip as not recording.
        const bool restarted = std::any_of(m_items.begin(), m_items.end(),
                                           [](const Item& queued) { return queued.kind == Item::Kind::Start; });
        if (!restarted)
            m_recording.store(false);
    }
}

void ClipExport::report(const std::optional<ClipEvent>& event)
{
    if (event && m_listener)
        m_listener(*event);
}

} // namespace vordel::capture
