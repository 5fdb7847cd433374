/*
 * Runs the wall's smoke check by polling. Each poll first makes every cell look at its viewer,
 * then lists the cells that are not yet live. When that list is empty, it saves a screenshot and
 * finishes with 0. If cells are still waiting when the time runs out, it finishes with 1 and names
 * them.
 */
#include "wall/ui/WallSmoke.h"

#include "viewer/host/SmokeCheck.h"
#include "wall/ui/WallWindow.h"

namespace vordel::wall {

WallSmoke::WallSmoke(WallWindow& wall, QString screenshotFile, int timeoutSec)
    : SmokeRun(wall, std::move(screenshotFile), timeoutSec), m_wall(wall)
{
}

QStringList WallSmoke::cellsNotLive() const
{
    QStringList waiting;
    const QImage wall = m_wall.grab().toImage();
    for (std::size_t i = 0; i < m_wall.cellCount(); ++i) {
        WallCell& cell = m_wall.cell(i);
        // A cell hidden behind another one shown alone has no pixels in the grab, so only its
        // state and frame count are checked. With no alone cell (-1), every cell is shown.
        const bool shown = m_wall.aloneCell() < 0 || static_cast<std::size_t>(m_wall.aloneCell()) == i;
        const QRect video = cell.videoRect().toRect();
        const bool live = cell.state() == CellState::Live && cell.framesShown() >= kFramesWanted
                       && (!shown || (!video.isEmpty() && zazviewer::SmokeCheck::showsPicture(wall.copy(video))));
        if (!live) {
            const std::string_view text = cellStateText(cell.state());
            // Cell numbers are 1-based here, so index 1 is reported as "2 (...)".
            waiting << QStringLiteral("%1 (%2)").arg(i + 1).arg(QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    }
    return waiting;
}

void WallSmoke::poll()
{
    m_wall.pollCells();
    const QStringList waiting = cellsNotLive();
    if (waiting.isEmpty()) {
        // When saveScreenshot returns false, this poll returns without finishing here.
        if (saveScreenshot())
            finish(0, QStringLiteral("%1 cells live, screenshot %2").arg(m_wall.cellCount()).arg(m_file));
        return;
    }
    // The timeout only counts while cells are still waiting, so a wall that goes live on the last
    // poll before it still succeeds.
    if (timedOut())
        finish(1, QStringLiteral("no live video in cell %1").arg(waiting.join(QStringLiteral(", "))));
}

} // namespace vordel::wall
