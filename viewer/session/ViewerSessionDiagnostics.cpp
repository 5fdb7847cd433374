// The hidden diagnostics: key mode (ARP entries, connect, disconnect by key)
// and the received-frame statistics, both from the view's top-left corner.
#include "viewer/session/ViewerSession.h"

#include <cstdio>

namespace viewer {
namespace {

// The hit area is a 10 by 10 square at the view's origin, so x and y must each be 0 to 9; for any
// other point the caller gets false and handles the click itself.
constexpr int kCornerSize = 10;

} // namespace

bool ViewerSession::cornerClick(MouseButton mouseButton, int x, int y)
{
    if (x < 0 || y < 0 || x >= kCornerSize || y >= kCornerSize)
        return false;
    // The right button only switches key mode on, and nothing here switches it off again; any
    // other button flips the statistics on or off.
    if (mouseButton == MouseButton::Right) {
        m_keyMode = true;
        addDiagnostic("KEY MODE");
    } else {
        m_statistics = !m_statistics;
    }
    return true;
}

bool ViewerSession::keyPressed(char key)
{
    if (!m_keyMode)
        return false;
    switch (key) {
    case '1':
        addDiagnostic("DELETE NET ENTRY");
        m_parts.neighbours.deleteAll();
        return true;
    case '2':
        operatorConnect();
        return true;
    case '3':
        operatorDisconnect();
        return true;
    default:
        return false;
    }
}

void ViewerSession::countForStatistics(std::size_t bytes)
{
    // This call's frame is counted before the check, so the printed line includes it. A line
    // appears when the watchdog's whole second changes, for example from 4999 ms to 5000 ms, and
    // both counts then restart from zero.
    ++m_statFrames;
    m_statBytes += bytes;
    const std::uint32_t second = m_watchdog.milliseconds() / 1000;
    if (second != m_statSecond) {
        m_statSecond = second;
        char line[96];
        std::snprintf(line, sizeof line, "<<< recv cnt, size : %u, %llu \n", static_cast<unsigned>(m_statFrames),
                      static_cast<unsigned long long>(m_statBytes));
        addDiagnostic(line);
        m_statFrames = 0;
        m_statBytes = 0;
    }
}

} // namespace viewer
