#pragma once

#include "remotesetup/pages/MenuPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <string>

namespace vordel::remotesetup {

// The camera page without widgets: per camera whether the recorder shows its
// live picture (the covert box, checked when the live byte is 0) and whether
// it records it (the REC box, checked when the recording byte is 0), four
// cameras at a time.
class CameraPageLogic final : public MenuPageLogic<CameraPageData, &CWork::readCamera, &CWork::writeCamera> {
public:
    static constexpr int kCamerasPerGroup = 4;
    static constexpr std::uint16_t kCaptionChannel = 42;     // "▶  CHANNEL"
    static constexpr std::uint16_t kCaptionChannelId = 65;   // "■ CHANNEL ID"
    static constexpr std::uint16_t kCaptionCovertHead = 66;  // "■ COVERT"
    static constexpr std::uint16_t kCaptionRecHead = 67;     // "■ REC"
    static constexpr std::uint16_t kCaptionBullet = 68;      // "● "
    static constexpr std::uint16_t kCaptionCovert = 69;      // "COVERT"
    static constexpr std::uint16_t kCaptionRec = 70;         // "REC"

    using MenuPageLogic::MenuPageLogic;

    // Groups in the list: one per four cameras, the last one holding those left
    // over (a 6-camera recorder has [1-4] and [5-6]), so every camera is reachable.
    int groupCount() const;
    // The list entry of `group`: "CAMERA [1-4]".
    std::u16string groupText(const SetupSkin& skin, int group) const;
    // Cameras of `group` the recorder has: 1..4, 0 for a group it lacks.
    int camerasIn(int group) const;
    // The number field of `camera`: "● 01" for camera 0.
    static std::u16string cameraNumberText(const SetupSkin& skin, int camera);

    int group() const { return m_group; }
    // Shows `group` (a group the recorder lacks is ignored). Its cameras'
    // bytes become what their boxes write: 0 for checked, 1 for unchecked.
    void selectGroup(int group);

    // The covert box of `camera`: checked when the live byte is 0.
    bool covert(int camera) const;
    void setCovert(int camera, bool covert);
    // The REC box of `camera`: checked when the recording byte is 0.
    bool recordingOff(int camera) const;
    void setRecordingOff(int camera, bool off);

    // "COVERT ON" when checked, "COVERT OFF" when not.
    static std::u16string covertText(const SetupSkin& skin, bool covert);
    // "REC OFF" when checked, "REC ON" when not.
    static std::u16string recordingText(const SetupSkin& skin, bool off);

protected:
    void loadWorkingCopy() override;

private:
    bool isCamera(int camera) const { return camera >= 0 && camera < cameraCount(); }

    int m_group = 0;
};

} // namespace vordel::remotesetup
