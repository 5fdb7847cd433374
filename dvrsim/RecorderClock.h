#pragma once

#include "common/DvrTime.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace dvrsim {

// The recorder's base clock: the host's clock (UTC) plus an offset that a
// clock-set request changes. The time source can be replaced for tests.
class RecorderClock {
public:
    using Source = std::function<std::chrono::system_clock::time_point()>;

    // A clock on the host's system clock, or on `source` when given.
    explicit RecorderClock(Source source = {});

    // The recorder's current base time.
    vordel::DvrTime now() const;
    // Seconds since 1970 of now().
    std::int64_t nowSeconds() const;
    // Sets the recorder's base time; later now() calls run on from it.
    void set(const vordel::DvrTime& time);

private:
    std::int64_t sourceSeconds() const;

    Source m_source;
    mutable std::mutex m_mutex;
    std::int64_t m_offsetSeconds = 0;  // guarded by m_mutex
};

} // namespace dvrsim
