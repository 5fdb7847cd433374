/*
 * Resolves a host and port to TCP addresses. The host is first tried as a numeric address on the
 * calling thread; otherwise getaddrinfo runs on a detached thread. The caller and that thread
 * share a Lookup under its mutex: the thread fills it, sets done and signals the WakeSignal, while
 * the caller polls that signal until done, a stop or the deadline. A caller that gives up returns
 * empty and leaves the thread to finish alone. A global count of live lookup threads, kept by
 * RunningLookup, lets removeUser wait for those stragglers.
 */
#include "AddressResolver.h"

#include "platform/ThreadName.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <netdb.h>
#include <poll.h>

namespace vordel::link {

namespace {

// The result of one name lookup, shared by the waiting session and the
// lookup thread, which may outlive the wait.
struct Lookup {
    std::mutex mutex;
    bool done = false;                        // guarded by mutex
    std::vector<ResolvedAddress> addresses;   // guarded by mutex
};

std::mutex g_runningMutex;
std::condition_variable g_runningChanged;
std::size_t g_running = 0;   // lookup threads alive, guarded by g_runningMutex
std::size_t g_users = 0;     // users of the library, guarded by g_runningMutex

std::vector<ResolvedAddress> lookUp(const std::string& host, const std::string& service, int flags)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICSERV works because the service is always a decimal port, so getaddrinfo never
    // looks up a service name.
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    // Any getaddrinfo failure yields an empty list, the same result as no addresses.
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0)
        return {};
    std::vector<ResolvedAddress> addresses;
    for (addrinfo* entry = list; entry; entry = entry->ai_next) {
        // An entry longer than sockaddr_storage would overflow the memcpy below, so it is skipped.
        if (entry->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        ResolvedAddress address;
        std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        address.family = entry->ai_family;
        addresses.push_back(address);
    }
    ::freeaddrinfo(list);
    return addresses;
}

// `running` goes last, after the lookup let go of everything it shares.
void runLookup(std::string host, std::string service, std::shared_ptr<Lookup> lookup,
               std::shared_ptr<WakeSignal> wake, std::unique_ptr<RunningLookup> running)
{
    platform::setCurrentThreadName("link-resolve");
    auto addresses = lookUp(host, service, 0);
    {
        std::lock_guard lock(lookup->mutex);
        lookup->addresses = std::move(addresses);
        lookup->done = true;
    }
    // The signal comes after the lock is released, so the woken caller can take the mutex and read
    // the result at once.
    wake->signal();
    lookup.reset();
    wake.reset();
    // The RunningLookup destructor runs last and lowers g_running only after the thread has
    // dropped its Lookup and WakeSignal references, so removeUser sees zero only then.
    running.reset();
}

} // namespace

RunningLookup::RunningLookup()
{
    std::lock_guard lock(g_runningMutex);
    ++g_running;
}

RunningLookup::~RunningLookup()
{
    std::lock_guard lock(g_runningMutex);
    --g_running;
    g_runningChanged.notify_all();
}

void AddressResolver::addUser()
{
    std::lock_guard lock(g_runningMutex);
    ++g_users;
}

bool AddressResolver::removeUser(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(g_runningMutex);
    // The count is decremented only while positive, so an unmatched removeUser cannot wrap it. Any
    // user other than the last returns true without waiting.
    if (g_users > 0 && --g_users > 0)
        return true;
    return g_runningChanged.wait_for(lock, timeout, [] { return g_running == 0; });
}

std::vector<ResolvedAddress> AddressResolver::resolve(const std::string& host, std::uint16_t port,
                                                      Clock::time_point deadline,
                                                      const std::shared_ptr<WakeSignal>& wake, const StopCheck& stopped)
{
    const std::string service = std::to_string(port);
    if (auto numeric = lookUp(host, service, AI_NUMERICHOST); !numeric.empty())
        return numeric;

    auto lookup = std::make_shared<Lookup>();
    try {
        // The RunningLookup is built on the caller's thread, so the count rises before the thread
        // exists. If thread creation throws, the temporary is destroyed and the count drops back.
        std::thread(runLookup, host, service, lookup, wake, std::make_unique<RunningLookup>()).detach();
    } catch (const std::system_error&) {
        return {};
    }
    for (;;) {
        {
            std::lock_guard lock(lookup->mutex);
            if (lookup->done)
                return std::move(lookup->addresses);
        }
        if (stopped() || Clock::now() >= deadline)
            return {};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wakeFd{wake->fd(), POLLIN, 0};
        // The wait is capped at 1000 ms so stopped() is rechecked at least once a second, even
        // when no wake arrives.
        if (::poll(&wakeFd, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 1000))) > 0)
            wake->drain();
    }
}

} // namespace vordel::link
