/*
 * Clears the IPv4 neighbour table over an rtnetlink socket. deleteAll opens the socket, readTable
 * dumps every IPv4 entry into interface-index and address pairs, and deleteRow then sends one
 * RTM_DELNEIGH per pair. The dump and the deletes share one socket, and the dump is read to its
 * end before any delete is sent, so delete replies never mix with dump replies. A failure before
 * the deletes leaves the table untouched; a failed delete only skips that row.
 */
#include "viewer/session/NetlinkNeighbourTable.h"

#include <linux/neighbour.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace viewer {
namespace {

// The table is read into room for this many rows; a larger table does not
// fit, the read fails and nothing is deleted.
constexpr std::size_t kMaxRows = 401;

// NLMSG_OK, without the macro's comparison of a signed and an unsigned length.
bool messageFits(const nlmsghdr* message, int remaining)
{
    // Room for a header is checked before nlmsg_len is read. The length must then be at least a
    // header and no longer than what is left, so NLMSG_NEXT never walks past the received bytes.
    return remaining >= static_cast<int>(sizeof(nlmsghdr)) && message->nlmsg_len >= sizeof(nlmsghdr)
        && message->nlmsg_len <= static_cast<unsigned>(remaining);
}

class NetlinkSocket {
public:
    // A failed socket call leaves m_fd negative; valid() reports this and the destructor skips
    // close.
    NetlinkSocket() : m_fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE))
    {
        if (m_fd < 0)
            return;
        // With a one-second receive timeout, a kernel that stops answering makes recv fail instead
        // of blocking deleteAll.
        timeval timeout{1, 0};  // every read is bounded
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~NetlinkSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    NetlinkSocket(const NetlinkSocket&) = delete;
    NetlinkSocket& operator=(const NetlinkSocket&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

struct Neighbour {
    int ifindex = 0;
    std::array<std::uint8_t, 4> address{};
};

// Header, body and attribute room form one block, so a single sendto sends them in order. A delete
// request uses 36 of its bytes.
struct NeighbourRequest {
    nlmsghdr header;
    ndmsg body;
    std::array<char, 64> attributes;
};

bool sendRequest(const NetlinkSocket& socket, NeighbourRequest& request)
{
    // A zeroed address (nl_pid 0) is addressed to the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return ::sendto(socket.fd(), &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
                    sizeof kernel)
        >= 0;
}

// The whole IPv4 table; nullopt when the read fails or the table has more than kMaxRows rows.
std::optional<std::vector<Neighbour>> readTable(const NetlinkSocket& socket)
{
    std::vector<Neighbour> rows;
    NeighbourRequest request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(ndmsg));
    request.header.nlmsg_type = RTM_GETNEIGH;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    // The dump uses sequence 1, and the deletes count up from 2.
    request.header.nlmsg_seq = 1;
    request.body.ndm_family = AF_INET;
    if (!sendRequest(socket, request))
        return std::nullopt;

    std::vector<char> buffer(32768);
    for (;;) {
        const ssize_t received = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
        // Zero bytes or an error, the one-second timeout included, abandons the whole read.
        if (received <= 0)
            return std::nullopt;
        int remaining = static_cast<int>(received);
        for (auto* message = reinterpret_cast<nlmsghdr*>(buffer.data()); messageFits(message, remaining);
             message = NLMSG_NEXT(message, remaining)) {
            if (message->nlmsg_type == NLMSG_DONE)
                return rows;
            if (message->nlmsg_type == NLMSG_ERROR)
                return std::nullopt;
            if (message->nlmsg_type != RTM_NEWNEIGH)
                continue;
            auto* body = static_cast<ndmsg*>(NLMSG_DATA(message));
            // The attribute bytes are what follows the 16-byte header and the 12-byte ndmsg, that
            // is, the message length less 28.
            int attributeLength = static_cast<int>(message->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof(ndmsg)));
            for (auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(body) + NLMSG_ALIGN(sizeof(ndmsg)));
                 RTA_OK(attribute, attributeLength); attribute = RTA_NEXT(attribute, attributeLength)) {
                // Only a destination attribute holding a 4-byte IPv4 address makes a row; an entry
                // without one is not collected.
                if (attribute->rta_type != NDA_DST || RTA_PAYLOAD(attribute) != 4)
                    continue;
                Neighbour row;
                row.ifindex = body->ndm_ifindex;
                std::memcpy(row.address.data(), RTA_DATA(attribute), 4);
                // The check comes before the push, so the 402nd row fails the read. A table too
                // big to hold completely is therefore never partly deleted.
                if (rows.size() == kMaxRows)
                    return std::nullopt;
                rows.push_back(row);
            }
        }
    }
}

void deleteRow(const NetlinkSocket& socket, const Neighbour& row, std::uint32_t sequence)
{
    NeighbourRequest request{};
    request.header.nlmsg_type = RTM_DELNEIGH;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
    request.header.nlmsg_seq = sequence;
    request.body.ndm_family = AF_INET;
    request.body.ndm_ifindex = row.ifindex;
    // The NDA_DST attribute starts at the aligned end of ndmsg, inside the attributes array.
    auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&request.body) + NLMSG_ALIGN(sizeof(ndmsg)));
    attribute->rta_type = NDA_DST;
    attribute->rta_len = RTA_LENGTH(4);
    std::memcpy(RTA_DATA(attribute), row.address.data(), 4);
    // 28 bytes of header and body, already aligned, plus 8 for the attribute make 36.
    request.header.nlmsg_len = NLMSG_ALIGN(NLMSG_LENGTH(sizeof(ndmsg))) + RTA_ALIGN(attribute->rta_len);
    if (!sendRequest(socket, request))
        return;
    // Read the acknowledgement (or error) so the next request starts clean; its result is ignored.
    std::array<char, 1024> ack;
    (void)::recv(socket.fd(), ack.data(), ack.size(), 0);
}

} // namespace

void NetlinkNeighbourTable::deleteAll()
{
    NetlinkSocket socket;
    if (!socket.valid())
        return;
    const std::optional<std::vector<Neighbour>> rows = readTable(socket);
    if (!rows)
        return;
    // Starting at 2 keeps each delete's sequence apart from the dump's 1.
    std::uint32_t sequence = 2;
    for (const Neighbour& row : *rows)
        deleteRow(socket, row, sequence++);
}

} // namespace viewer
