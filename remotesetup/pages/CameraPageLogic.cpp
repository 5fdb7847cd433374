/*
 * Splits the recorder's cameras into groups of four and maps each camera's covert and REC boxes
 * onto the live and recording bytes of the working copy.
 */
#include "remotesetup/pages/CameraPageLogic.h"

#include "remotesetup/pages/PageText.h"

#include <algorithm>

namespace vordel::remotesetup {

int CameraPageLogic::groupCount() const
{
    // Rounds up: 6 cameras give (6 + 3) / 4 = 2 groups, and 0 cameras give 0.
    return (cameraCount() + kCamerasPerGroup - 1) / kCamerasPerGroup;
}

int CameraPageLogic::camerasIn(int group) const
{
    if (group < 0 || group >= groupCount())
        return 0;
    // The last group takes what is left: group 1 of 6 cameras holds min(4, 6 - 4) = 2.
    return std::min(kCamerasPerGroup, cameraCount() - group * kCamerasPerGroup);
}

std::u16string CameraPageLogic::groupText(const SetupSkin& skin, int group) const
{
    const int first = group * kCamerasPerGroup;
    // For a group the recorder lacks, max(..., 1) makes the range a single camera instead of one
    // that ends before it starts.
    const int last = first + std::max(camerasIn(group), 1) - 1;
    return pagetext::cameraGroup(skin.caption(pagetext::kCaptionCamera), first + 1, last + 1);
}

std::u16string CameraPageLogic::cameraNumberText(const SetupSkin& skin, int camera)
{
    return skin.caption(kCaptionBullet) + pagetext::decimal(camera + 1, 2);
}

void CameraPageLogic::selectGroup(int group)
{
    if (camerasIn(group) == 0)
        return;
    m_group = group;
    const int first = group * kCamerasPerGroup;
    for (int camera = first; camera < first + camerasIn(group); ++camera) {
        // Writing each byte back through its own reading turns any nonzero byte into 1: a live
        // byte of 2 reads as not covert and is stored as 1.
        setCovert(camera, covert(camera));
        setRecordingOff(camera, recordingOff(camera));
    }
}

bool CameraPageLogic::covert(int camera) const
{
    return isCamera(camera) && working().live(static_cast<std::size_t>(camera)) == 0;
}

void CameraPageLogic::setCovert(int camera, bool covert)
{
    if (isCamera(camera))
        working().setLive(static_cast<std::size_t>(camera), covert ? 0 : 1);
}

bool CameraPageLogic::recordingOff(int camera) const
{
    return isCamera(camera) && working().recording(static_cast<std::size_t>(camera)) == 0;
}

void CameraPageLogic::setRecordingOff(int camera, bool off)
{
    if (isCamera(camera))
        working().setRecording(static_cast<std::size_t>(camera), off ? 0 : 1);
}

std::u16string CameraPageLogic::covertText(const SetupSkin& skin, bool covert)
{
    return pagetext::words(skin.caption(kCaptionCovert), pagetext::onOff(skin, covert));
}

std::u16string CameraPageLogic::recordingText(const SetupSkin& skin, bool off)
{
    return pagetext::words(skin.caption(kCaptionRec), pagetext::onOff(skin, !off));
}

void CameraPageLogic::loadWorkingCopy()
{
    MenuPageLogic::loadWorkingCopy();
    // After a fresh working copy, the page starts on group 0 and normalizes that group's cameras.
    m_group = 0;
    selectGroup(0);
}

} // namespace vordel::remotesetup
