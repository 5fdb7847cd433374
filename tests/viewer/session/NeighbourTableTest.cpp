#include "viewer/session/NetlinkNeighbourTable.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace viewer {
namespace {

constexpr int kSkip = 77;

// Number of IPv4 neighbour entries the `ip` tool lists; -1 on error.
int neighbourCount()
{
    FILE* pipe = ::popen("ip -4 neigh show 2>/dev/null", "r");
    if (pipe == nullptr)
        return -1;
    int lines = 0;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        ++lines;
    return ::pclose(pipe) == 0 ? lines : -1;
}

// Runs in a child process inside a network namespace of its own, so the
// computer's real table is never touched.
int deleteInPrivateNamespace()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return kSkip;
    const int made = std::system(
        "ip link add v0 type veth peer name v1 && ip link set v0 up && ip link set v1 up && "
        "ip addr add 10.9.0.1/24 dev v0 && "
        "ip neigh add 10.9.0.2 lladdr 00:11:22:33:44:55 dev v0 nud permanent && "
        "ip neigh add 10.9.0.3 lladdr 00:11:22:33:44:56 dev v0 nud reachable");
    if (made != 0 || neighbourCount() != 2)
        return kSkip;
    NetlinkNeighbourTable().deleteAll();
    const int left = neighbourCount();
    return left == 0 ? 0 : 10 + left;
}

TEST(ViewerSessionNeighbourTable, DeletesEveryEntryOfAPrivateTable)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(deleteInPrivateNamespace());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkip)
        GTEST_SKIP() << "needs CAP_SYS_ADMIN, CAP_NET_ADMIN and the ip tool";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "entries left: " << WEXITSTATUS(status) - 10;
}

} // namespace
} // namespace viewer
