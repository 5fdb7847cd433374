/*
 * Tests three link helpers: the SendQueue byte limit and consumption across frames, the
 * DeliveryBudget wake signal when in-flight bytes fall back under the limit, and PayloadPool reuse
 * of returned buffers within a cap on retained bytes.
 */
#include "DeliveryBudget.h"
#include "PayloadPool.h"
#include "SendQueue.h"

#include <gtest/gtest.h>

#include <poll.h>

using vordel::link::DeliveryBudget;
using vordel::link::PayloadPool;
using vordel::link::SendQueue;
using vordel::link::WakeSignal;

namespace {

TEST(LinkSendQueue, HoldsWholeFramesUpToItsLimit)
{
    SendQueue queue(100);
    EXPECT_TRUE(queue.push(std::vector<std::uint8_t>(60, 1)));
    // 60 + 41 = 101 passes 100, while the 40-byte frame below fills the queue to exactly 100, so a
    // frame that reaches the limit exactly is accepted.
    EXPECT_FALSE(queue.push(std::vector<std::uint8_t>(41, 2))) << "would exceed the limit";
    EXPECT_TRUE(queue.push(std::vector<std::uint8_t>(40, 3)));
    EXPECT_EQ(queue.bytes(), 100u);
    EXPECT_FALSE(queue.push(std::vector<std::uint8_t>(1, 4)));

    // This uses 59 of the first frame's 60 bytes, leaving its last byte at the front.
    queue.consume(59);
    ASSERT_EQ(queue.front().size(), 1u);
    EXPECT_EQ(queue.front()[0], 1);
    queue.consume(11);   // across the frame border
    // The remaining 1 byte plus 10 of the 40-byte frame were removed, which leaves 30.
    ASSERT_EQ(queue.front().size(), 30u);
    EXPECT_EQ(queue.front()[0], 3);
    EXPECT_EQ(queue.bytes(), 30u);
    EXPECT_TRUE(queue.push(std::vector<std::uint8_t>(70, 5)));
    // Consuming more than is queued just empties the queue.
    queue.consume(1000);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.bytes(), 0u);
    EXPECT_TRUE(queue.front().empty());
}

bool readable(const WakeSignal& wake)
{
    // A zero timeout makes this a non-blocking check for a pending signal.
    pollfd fd{wake.fd(), POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
}

TEST(LinkDeliveryBudget, WakesOnlyWhenDroppingBackUnderTheLimit)
{
    auto wake = std::make_shared<WakeSignal>();
    DeliveryBudget budget(100, wake);
    budget.charge(60);
    EXPECT_TRUE(budget.open());
    // The second charge brings the total to 120, over the limit of 100, so the budget closes.
    budget.charge(60);
    EXPECT_FALSE(budget.open());
    budget.release(10);   // 110: still over
    EXPECT_FALSE(budget.open());
    EXPECT_FALSE(readable(*wake));
    budget.release(60);   // 50: back under
    EXPECT_TRUE(budget.open());
    EXPECT_TRUE(readable(*wake));
    // After draining, the last release down to 0 must not signal again, because the budget was
    // already open.
    wake->drain();
    EXPECT_FALSE(readable(*wake));
    budget.release(50);
    EXPECT_FALSE(readable(*wake));
    EXPECT_EQ(budget.inFlight(), 0u);
}

TEST(LinkPayloadPool, ReusesGivenBuffersWithinItsLimit)
{
    PayloadPool pool(64 * 1024);
    auto first = pool.take(20000);
    ASSERT_EQ(first.size(), 20000u);
    const auto* memory = first.data();
    pool.give(std::move(first));
    EXPECT_GE(pool.retainedBytes(), 20000u);

    auto again = pool.take(12000);   // fits the kept buffer: same memory, exact size
    EXPECT_EQ(again.data(), memory);
    EXPECT_EQ(again.size(), 12000u);
    // Zero, because the only kept buffer was handed out again.
    EXPECT_EQ(pool.retainedBytes(), 0u);
    auto grown = pool.take(30000);   // nothing kept fits: a fresh zeroed buffer
    EXPECT_NE(grown.data(), memory);
    EXPECT_EQ(grown.size(), 30000u);
    EXPECT_EQ(grown[29999], 0);

    pool.give(std::vector<std::uint8_t>(100));   // too small to keep
    EXPECT_EQ(pool.retainedBytes(), 0u);
    pool.give(std::move(grown));
    pool.give(std::move(again));
    pool.give(std::vector<std::uint8_t>(40000));   // over the 64 KiB limit: dropped
    // The two buffers just given back hold 30000 and at least 12000 bytes, so adding 40000 would
    // pass 65536.
    EXPECT_LE(pool.retainedBytes(), 64u * 1024u);
    EXPECT_EQ(pool.take(100).size(), 100u);
}

} // namespace
