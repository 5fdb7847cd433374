#include "WakeSignal.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

namespace vordel::link {

WakeSignal::WakeSignal() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!m_fd)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

void WakeSignal::signal()
{
    const std::uint64_t one = 1;
    // EAGAIN means the counter is saturated, which still wakes the reader.
    [[maybe_unused]] const auto written = ::write(m_fd.get(), &one, sizeof one);
}

void WakeSignal::drain()
{
    std::uint64_t value = 0;
    [[maybe_unused]] const auto got = ::read(m_fd.get(), &value, sizeof value);
}

} // namespace vordel::link
