#pragma once

#include "viewer/session/EventListStore.h"

namespace viewer {

// Where received event lists go while the viewer has no event log manager
// of its own (the search dialog brings it): every chunk is dropped and each
// list counts as complete, so the session never waits for more.
class EventListDiscard final : public EventListStore {
public:
    bool beginMonthFile(std::uint32_t, std::uint32_t, int, int, std::span<const std::uint8_t>) override
    {
        return true;
    }
    bool appendChunk(std::uint32_t, std::span<const std::uint8_t>) override { return true; }
    void setTimeRules(const TimeManager&) override {}
};

} // namespace viewer
