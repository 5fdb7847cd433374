/*
 * Keeps the append-only status items, the selection and one passing line under a single mutex, and
 * tells registered observers of each change. Every mutator copies the observer callbacks while
 * locked and calls them after unlocking, so a callback may read the list without deadlocking. An
 * observer removed in the meantime may still get that one call.
 */
#include "viewer/session/StatusLine.h"

#include <algorithm>

namespace viewer {

std::size_t StatusLine::append(std::string text)
{
    std::vector<Observer> observers;
    std::size_t index = 0;
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(text);
        // The new item is always the last, so its index is size minus one, e.g. 0 for the first
        // append, and it becomes the selection.
        index = m_items.size() - 1;
        m_selected = index;
        for (const auto& entry : m_observers)
            observers.push_back(entry.second);
    }
    // Observers run unlocked so that they may read the list.
    for (const auto& observer : observers)
        observer(index, text);
    return index;
}

std::size_t StatusLine::size() const
{
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

std::vector<std::string> StatusLine::items() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

std::string StatusLine::last() const
{
    std::lock_guard lock(m_mutex);
    return m_items.empty() ? std::string() : m_items.back();
}

std::optional<std::size_t> StatusLine::selected() const
{
    std::lock_guard lock(m_mutex);
    return m_selected;
}

int StatusLine::addObserver(Observer observer)
{
    std::lock_guard lock(m_mutex);
    const int id = m_nextObserver++;
    m_observers.emplace_back(id, std::move(observer));
    return id;
}

void StatusLine::removeObserver(int id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(m_passingObservers, [id](const auto& entry) { return entry.first == id; });
}

void StatusLine::setPassing(std::optional<std::string> text)
{
    std::vector<PassingObserver> observers;
    {
        std::lock_guard lock(m_mutex);
        // Setting the same text again, or nullopt while already clear, notifies no one.
        if (m_passing == text)
            return;
        m_passing = text;
        for (const auto& entry : m_passingObservers)
            observers.push_back(entry.second);
    }
    for (const auto& observer : observers)
        observer(text);
}

std::optional<std::string> StatusLine::passing() const
{
    std::lock_guard lock(m_mutex);
    return m_passing;
}

int StatusLine::addPassingObserver(PassingObserver observer)
{
    std::lock_guard lock(m_mutex);
    // Both observer kinds draw ids from the same counter, so removeObserver can erase an id from
    // both lists without confusing the two.
    const int id = m_nextObserver++;
    m_passingObservers.emplace_back(id, std::move(observer));
    return id;
}

} // namespace viewer
