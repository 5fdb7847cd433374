#pragma once

#include "viewer/session/TimeManager.h"

#include <cstdint>
#include <span>

namespace viewer {

// Where the view puts a received event list (the view's EventManager).
// Window thread only.
class EventListStore {
public:
    virtual ~EventListStore() = default;

    // First chunk of a month's list: starts the month file. True when the list is complete.
    virtual bool beginMonthFile(std::uint32_t total, std::uint32_t count, int year, int month,
                                std::span<const std::uint8_t> data) = 0;
    // Each further chunk. True when the list is complete.
    virtual bool appendChunk(std::uint32_t count, std::span<const std::uint8_t> data) = 0;
    // The recorder reported its time zone: a copy of the view's rules.
    virtual void setTimeRules(const TimeManager& rules) = 0;
};

} // namespace viewer
