#include "viewer/session/NetlinkNeighbourTable.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
// computer's real table is never touched. Fills the table with `entries`
// IPv4 neighbours and deletes; 0 when `expectedLeft` entries remain, else
// 1 + the entries left (capped below kSkip).
int deleteInPrivateNamespace(int entries, int expectedLeft)
{
    if (::unshare(CLONE_NEWNET) != 0)
        return kSkip;
    const int made = std::system(
        "ip link add v0 type veth peer name v1 && ip link set v0 up && ip link set v1 up && "
        "ip addr add 10.9.0.1/16 dev v0");
    if (made != 0)
        return kSkip;
    char batchPath[] = "/tmp/neighbour-batch-XXXXXX";
    const int fd = ::mkstemp(batchPath);
    if (fd < 0)
        return kSkip;
    FILE* batch = ::fdopen(fd, "w");
    for (int i = 0; i < entries; ++i)
        std::fprintf(batch, "neigh add 10.9.%d.%d lladdr 00:11:22:33:%02x:%02x dev v0 nud %s\n", 1 + i / 250,
                     2 + i % 250, (i >> 8) & 0xFF, i & 0xFF, i % 2 == 0 ? "permanent" : "reachable");
    std::fclose(batch);
    const int filled = std::system((std::string("ip -batch ") + batchPath).c_str());
    ::unlink(batchPath);
    if (filled != 0 || neighbourCount() != entries)
        return kSkip;
    NetlinkNeighbourTable().deleteAll();
    const int left = neighbourCount();
    if (left == expectedLeft)
        return 0;
    return 1 + std::clamp(left, 0, kSkip - 2);
}

struct TableCase {
    int entries;
    int left;  // entries the diagnostic leaves
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.entries; }

class ViewerSessionNeighbourTable : public ::testing::TestWithParam<TableCase> {};

// A table that fits the 401 rows of the read buffer is emptied; a larger one
// cannot be read at all, so nothing is deleted.
TEST_P(ViewerSessionNeighbourTable, DeletesEveryEntryOfATableThatFitsTheReadBuffer)
{
    const TableCase c = GetParam();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(deleteInPrivateNamespace(c.entries, c.left));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkip)
        GTEST_SKIP() << "needs CAP_SYS_ADMIN, CAP_NET_ADMIN and the ip tool";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "entries left: " << WEXITSTATUS(status) - 1 << " (capped), expected "
                                      << c.left;
}

INSTANTIATE_TEST_SUITE_P(TableSizes, ViewerSessionNeighbourTable,
                         ::testing::Values(TableCase{2, 0}, TableCase{401, 0}, TableCase{402, 402}),
                         [](const auto& info) { return std::to_string(info.param.entries); });

} // namespace
} // namespace viewer
