#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

// The view's status list: every message of the view's life, newest selected.
// Items are only appended, never removed. Appends come from the window
// thread; readers on other threads get copies.
//
// Besides the items, one passing line may be shown after them (the seconds to
// the next reconnect try): it is replaced in place and cleared, and never
// becomes one of the items.
class StatusLine {
public:
    // Called after each append with the new item's index and text, on the appending thread.
    using Observer = std::function<void(std::size_t index, const std::string& text)>;

    // Appends `text`, selects it and notifies the observers; returns its index.
    std::size_t append(std::string text);

    std::size_t size() const;
    std::vector<std::string> items() const;
    // The newest item; empty when there is none.
    std::string last() const;
    // The selected item (always the newest); nullopt while empty.
    std::optional<std::size_t> selected() const;

    // Registers an observer; returns its id for removeObserver.
    int addObserver(Observer observer);
    void removeObserver(int id);

    // Called with the passing line whenever it changes (nullopt: cleared).
    using PassingObserver = std::function<void(const std::optional<std::string>& text)>;
    // Shows, replaces or (nullopt) clears the passing line.
    void setPassing(std::optional<std::string> text);
    std::optional<std::string> passing() const;
    // Registers a passing-line observer; removeObserver() takes its id too.
    int addPassingObserver(PassingObserver observer);

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_items;                    // guarded by m_mutex
    std::optional<std::size_t> m_selected;               // guarded by m_mutex
    std::vector<std::pair<int, Observer>> m_observers;   // guarded by m_mutex
    std::optional<std::string> m_passing;                // guarded by m_mutex
    std::vector<std::pair<int, PassingObserver>> m_passingObservers;  // guarded by m_mutex
    int m_nextObserver = 1;                              // guarded by m_mutex
};

} // namespace viewer
