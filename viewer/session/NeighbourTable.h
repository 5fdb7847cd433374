#pragma once

namespace viewer {

// The computer's ARP (IPv4 neighbour) table, as the hidden "DELETE NET
// ENTRY" diagnostic clears it.
class NeighbourTable {
public:
    virtual ~NeighbourTable() = default;
    // Deletes every entry; errors (missing rights included) are ignored.
    virtual void deleteAll() = 0;
};

} // namespace viewer
