#pragma once

#include "linkapi/DPMGAPI.h"
#include "viewer/media/VideoDisplay.h"

#include <atomic>

namespace viewer {

// VideoDisplay on a DisplayLib display of its own (DPMGAPI_* with a handle),
// so that every view of a process draws into its own surface. The view opens
// the display at layout and closes it in its teardown; until it is open and
// after it is closed the calls do nothing.
class DpmgApiDisplay final : public VideoDisplay {
public:
    DpmgApiDisplay() = default;
    ~DpmgApiDisplay() override;
    DpmgApiDisplay(const DpmgApiDisplay&) = delete;
    DpmgApiDisplay& operator=(const DpmgApiDisplay&) = delete;

    // DPMGAPI_OpenDisplay in `area` of `parent`, then its OSD mode. False
    // when the display cannot be made or one is open already. GUI thread.
    bool open(platform::Window* parent, const platform::Rect& area, std::uint32_t variant, std::uint32_t osdMode);
    // DPMGAPI_CloseDisplay; the workers must be stopped. GUI thread.
    void close();
    bool isOpen() const { return m_display.load() != nullptr; }

    void setDivision(std::uint32_t a, std::uint32_t b) override;
    void setDivisionPip(std::uint32_t a, std::uint32_t b) override;
    void setMargin(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) override;
    void setTime(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                 std::uint32_t minute, std::uint32_t second) override;
    void displayVideoData(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels) override;
    void setCameraTitle(std::uint32_t channel, const std::array<std::uint8_t, kTitleBytes>& title) override;
    void clear() override;

private:
    std::atomic<DPMG_DISPLAY> m_display{nullptr};  // written on the GUI thread while the workers are stopped
};

} // namespace viewer
