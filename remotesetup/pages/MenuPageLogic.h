#pragma once

#include "remotesetup/pages/SetupPageLogic.h"
#include "remotesetup/session/CWork.h"

#include <algorithm>
#include <cstdint>

namespace vordel::remotesetup {

// SetupPageLogic for a page whose data is one of the worker's page buffers
// (CameraPageData, AlarmPageData, ...), read and written by the worker's pair
// of page operations; `Notices` is the number of apply notices its write sends.
// The page edits working(); pageData() keeps what the recorder sent (until
// UPDATE commits the working copy into it).
//
//   class AlarmPageLogic final
//       : public MenuPageLogic<AlarmPageData, &CWork::readAlarm, &CWork::writeAlarm> { ... };
template <class Data, int (CWork::*Read)(Data&) const, int (CWork::*Write)(const Data&), int Notices = 1>
class MenuPageLogic : public SetupPageLogic {
public:
    using SetupPageLogic::SetupPageLogic;

    // The recorder's cameras, at most the entries a per-camera page's data
    // holds (Data::kCameras); only pages with such data call it.
    int cameraCount() const
    {
        return static_cast<int>(std::min<std::uint32_t>(facts().cameraCount, Data::kCameras));
    }

    const Data& pageData() const { return m_data; }
    Data& working() { return m_working; }
    const Data& working() const { return m_working; }

protected:
    int readPage(const CWork& worker) override { return (worker.*Read)(m_data); }
    void loadWorkingCopy() override { m_working = m_data; }
    void commitWorkingCopy() override { m_data = m_working; }
    int writePage(CWork& worker) override { return (worker.*Write)(m_data); }
    int applyNotices() const override { return Notices; }

private:
    Data m_data;
    Data m_working;
};

} // namespace vordel::remotesetup
