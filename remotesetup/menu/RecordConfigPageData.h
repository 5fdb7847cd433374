#pragma once

#include "remotesetup/menu/PageBuffer.h"
#include "remotesetup/menu/PageLayout.h"

namespace vordel::remotesetup {

// Record configuration page buffer: the RecordConfigTable image (48 bytes,
// bytes 1..4 of each 12-byte group entry loaded, the rest 0) plus the
// overwrite switch of RecordOverwrite.
class RecordConfigPageData : public PageBuffer<48> {
public:
    static constexpr std::size_t kGroups = 4;
    static constexpr std::uint32_t kOverwriteApplyCode = 18;
    static constexpr std::uint32_t kApplyCode = 3;
    static const PageLayout& layout();

    std::uint8_t quality(std::size_t group) const { return group < kGroups ? u8(12 * group + 2) : 0; }
    void setQuality(std::size_t group, std::uint8_t code)
    {
        if (group < kGroups)
            setU8(12 * group + 2, code);
    }
    std::uint8_t rate(std::size_t group) const { return group < kGroups ? u8(12 * group + 3) : 0; }
    void setRate(std::size_t group, std::uint8_t framesPerSecond)
    {
        if (group < kGroups)
            setU8(12 * group + 3, framesPerSecond);
    }
    std::uint32_t overwrite() const { return m_overwrite; }
    void setOverwrite(std::uint32_t value) { m_overwrite = value; }

    friend bool operator==(const RecordConfigPageData&, const RecordConfigPageData&) = default;

private:
    std::uint32_t m_overwrite = 0;
};

} // namespace vordel::remotesetup
