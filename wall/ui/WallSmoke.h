#pragma once

#include "viewer/host/SmokeRun.h"

namespace vordel::wall {

class WallWindow;

// The wall's smoke run: waits until every cell is live and its viewer shows
// a picture, then saves a screenshot of the wall. Fails naming the cells
// that are not live when the time runs out.
class WallSmoke final : public zazviewer::SmokeRun {
    Q_OBJECT
public:
    static constexpr qulonglong kFramesWanted = 10;

    WallSmoke(WallWindow& wall, QString screenshotFile, int timeoutSec);

    // Cells that do not show live video yet, as "2 (RECORDER LOST)"; empty when all do.
    QStringList cellsNotLive() const;

private:
    void poll() override;

    WallWindow& m_wall;
};

} // namespace vordel::wall
