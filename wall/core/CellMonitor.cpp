/*
 * Turns the view's connection state numbers into the state a cell shows, and gives the text for
 * each state. Closed is final: later connectSent and observe calls leave it unchanged.
 */
#include "wall/core/CellMonitor.h"

namespace vordel::wall {

std::string_view cellStateText(CellState state)
{
    switch (state) {
    case CellState::NotConnected: return "NOT CONNECTED";
    case CellState::Connecting: return "CONNECTING...";
    case CellState::Live: return "LIVE";
    case CellState::Reconnecting: return "RECONNECTING...";
    case CellState::Lost: return "RECORDER LOST";
    case CellState::Failed: return "CONNECTION FAILED";
    case CellState::Closed: return "CLOSED";
    }
    return "";
}

void CellMonitor::connectSent()
{
    if (m_state == CellState::Closed)
        return;
    m_connectSent = true;
    m_state = CellState::Connecting;
}

CellState CellMonitor::observe(int connectionState)
{
    if (m_state == CellState::Closed)
        return m_state;
    switch (connectionState) {
    case 1:
        m_everLive = true;
        m_state = CellState::Live;
        break;
    case 0:
        // Example: a 0 after any 1 shows Reconnecting, while a 0 before any 1 shows Connecting.
        m_state = m_everLive ? CellState::Reconnecting : CellState::Connecting;
        break;
    default:
        // Any value other than 0 or 1 ends an attempt. If the cell was never live and no connect
        // was sent, the state stays as it was, such as NotConnected.
        if (m_everLive)
            m_state = CellState::Lost;
        else if (m_connectSent)
            m_state = CellState::Failed;
        break;
    }
    return m_state;
}

} // namespace vordel::wall
