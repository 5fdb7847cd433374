#pragma once

#include <string_view>

namespace vordel::wall {

// What a cell shows about its recorder.
enum class CellState {
    NotConnected,  // no connect command was sent (the site's port is unusable)
    Connecting,    // the first attempt is under way
    Live,          // logged in
    Reconnecting,  // an attempt after the recorder was lost
    Lost,          // was live, the session ended
    Failed,        // never got live, the attempt ended
    Closed,        // the viewer asked to be closed
};

// The texts a cell shows for its states.
std::string_view cellStateText(CellState state);

// Follows one cell's viewer through what the view reports (0 an attempt is
// under way, 1 logged in, 2 not connected) and remembers enough history to
// tell a lost recorder from one that never answered.
class CellMonitor {
public:
    // The wall sent the connect command (after the view took it).
    void connectSent();
    // One look at the view; returns the state to show.
    CellState observe(int connectionState);
    void closed() { m_state = CellState::Closed; }

    CellState state() const { return m_state; }
    bool everLive() const { return m_everLive; }

private:
    CellState m_state = CellState::NotConnected;
    bool m_connectSent = false;
    bool m_everLive = false;
};

} // namespace vordel::wall
