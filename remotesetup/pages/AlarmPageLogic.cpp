/*
 * Keeps one current camera and reads or writes that camera's relay output, input type and duration
 * in the page's working copy. Camera numbers and list indexes out of range are dropped, and
 * durations are held to 5..99. Choosing a camera also sets its relay output to 1, as a relay click
 * does. Each load puts the page back on camera 0 and clamps every stored duration.
 */
#include "remotesetup/pages/AlarmPageLogic.h"

#include <algorithm>

namespace vordel::remotesetup {

bool AlarmPageLogic::relayRowShown() const
{
    const std::uint32_t type = facts().recorderType;
    // Only types 1, 2 and 5 hide the row; any other type, 0 included, shows it.
    return type != 1 && type != 2 && type != 5;
}

void AlarmPageLogic::selectCamera(int camera)
{
    if (camera < 0 || camera >= cameraCount())
        return;
    m_camera = camera;
    relayClicked();
}

void AlarmPageLogic::relayClicked()
{
    if (m_camera < cameraCount())
        working().setRelay(static_cast<std::size_t>(m_camera), 1);
}

std::optional<int> AlarmPageLogic::inputType() const
{
    const int code = working().inputType(static_cast<std::size_t>(m_camera));
    // Codes 3 and above have no list entry, so the caller gets none and can leave the list
    // unselected.
    if (code >= kInputTypes)
        return std::nullopt;
    return code;
}

void AlarmPageLogic::setInputType(int index)
{
    if (index >= 0 && index < kInputTypes && m_camera < cameraCount())
        working().setInputType(static_cast<std::size_t>(m_camera), static_cast<std::uint8_t>(index));
}

int AlarmPageLogic::duration() const
{
    return working().duration(static_cast<std::size_t>(m_camera));
}

void AlarmPageLogic::setDuration(int seconds)
{
    if (m_camera < cameraCount())
        working().setDuration(static_cast<std::size_t>(m_camera),
                              static_cast<std::uint16_t>(std::clamp(seconds, kMinDuration, kMaxDuration)));
}

void AlarmPageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    // The page starts on the first camera after every load.
    m_camera = 0;
    for (std::size_t n = 0; n < static_cast<std::size_t>(cameraCount()); ++n)
        working().setDuration(n, static_cast<std::uint16_t>(std::clamp<int>(working().duration(n), kMinDuration,
                                                                              kMaxDuration)));
}

} // namespace vordel::remotesetup
