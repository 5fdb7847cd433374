#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// The four buzzer switches in buffer order.
enum class BuzzerEvent : std::size_t { Key = 0, VideoLoss = 1, Alarm = 2, Motion = 3 };

// Buzzer page buffer (4 bytes): key, video loss, alarm, motion.
class BuzzerPageData : public PageBuffer<4> {
public:
    static constexpr std::uint32_t kApplyCode = 15;
    static const PageLayout& layout();

    std::uint8_t buzzer(BuzzerEvent event) const { return u8(static_cast<std::size_t>(event)); }
    void setBuzzer(BuzzerEvent event, std::uint8_t value) { setU8(static_cast<std::size_t>(event), value); }
};

} // namespace vordel::remotesetup
