#pragma once

#include "viewer/session/NeighbourTable.h"

namespace viewer {

// Reads the table with an RTM_GETNEIGH dump over rtnetlink and deletes each
// entry with RTM_DELNEIGH. Needs CAP_NET_ADMIN to delete anything.
class NetlinkNeighbourTable final : public NeighbourTable {
public:
    void deleteAll() override;
};

} // namespace viewer
