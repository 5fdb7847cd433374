/*
 * Keeps an atomic count of charged bytes and signals the wake only when a release carries the
 * count from at or above the limit to below it.
 */
#include "DeliveryBudget.h"

namespace vordel::link {

DeliveryBudget::DeliveryBudget(std::size_t limit, std::shared_ptr<WakeSignal> wake)
    : m_limit(limit), m_wake(std::move(wake))
{
}

void DeliveryBudget::charge(std::size_t bytes)
{
    m_inFlight.fetch_add(bytes);
}

void DeliveryBudget::release(std::size_t bytes)
{
    const std::size_t before = m_inFlight.fetch_sub(bytes);
    if (before >= m_limit && before - bytes < m_limit)
        m_wake->signal();
}

} // namespace vordel::link
