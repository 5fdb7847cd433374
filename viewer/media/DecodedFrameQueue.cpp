/*
 * A three-slot ring of decoded frames shared by the decode and display workers. The writer fills
 * writeSlot() and then calls commitWrite(). The reader uses readSlot() or swapPixels() and then
 * calls commitRead(). All of these run under one Lock obtained from lock(), and slot buffers are
 * allocated once in the constructor.
 */
#include "viewer/media/DecodedFrameQueue.h"

#include <cassert>

namespace viewer {

DecodedFrameQueue::DecodedFrameQueue()
{
    for (auto& slot : m_slots)
        slot.pixels.assign(kPictureBytes, 0);
}

DecodedFrameQueue::Lock DecodedFrameQueue::lock()
{
    return Lock(m_mutex);
}

std::size_t DecodedFrameQueue::count(const Lock& held) const
{
    // The asserts check that the caller's lock owns this queue's mutex. The (void)held cast keeps
    // builds where assert is compiled out free of an unused-parameter warning.
    assert(held.owns_lock() && held.mutex() == &m_mutex);
    (void)held;
    return m_count;
}

DecodedFrame& DecodedFrameQueue::writeSlot(const Lock& held)
{
    assert(held.owns_lock() && held.mutex() == &m_mutex);
    (void)held;
    return m_slots[m_write];
}

void DecodedFrameQueue::commitWrite(const Lock& held)
{
    assert(held.owns_lock() && held.mutex() == &m_mutex && m_count < kSlots);
    (void)held;
    // With three slots the index runs 0, 1, 2, 0.
    m_write = (m_write + 1) % kSlots;
    ++m_count;
}

const DecodedFrame& DecodedFrameQueue::readSlot(const Lock& held) const
{
    assert(held.owns_lock() && held.mutex() == &m_mutex && m_count > 0);
    (void)held;
    return m_slots[m_read];
}

void DecodedFrameQueue::swapPixels(const Lock& held, std::vector<std::uint8_t>& buffer)
{
    assert(held.owns_lock() && held.mutex() == &m_mutex && m_count > 0 && buffer.size() == kPictureBytes);
    (void)held;
    m_slots[m_read].pixels.swap(buffer);
}

void DecodedFrameQueue::commitRead(const Lock& held)
{
    assert(held.owns_lock() && held.mutex() == &m_mutex && m_count > 0);
    (void)held;
    m_read = (m_read + 1) % kSlots;
    --m_count;
}

void DecodedFrameQueue::clear()
{
    std::lock_guard guard(m_mutex);
    // Pictures still in the slots are discarded, but their buffers stay allocated for reuse.
    m_read = 0;
    m_write = 0;
    m_count = 0;
}

std::size_t DecodedFrameQueue::count()
{
    std::lock_guard guard(m_mutex);
    return m_count;
}

} // namespace viewer
