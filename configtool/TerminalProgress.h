#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

namespace vordel::configtool {

// Result lines and, on a terminal, a progress bar under them ("[#####.....]
// 12/50"). Lines go to `lines`; the bar is drawn on `bar` only when `drawBar`
// (a terminal), and is cleared before each line so that lines stay whole.
// Safe to use from several threads.
class TerminalProgress {
public:
    static constexpr std::size_t kBarWidth = 30;

    TerminalProgress(std::ostream& lines, std::ostream& bar, bool drawBar, std::size_t total);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Prints one result line and counts one item done.
    void finished(const std::string& line);
    // Removes the bar (also done by the destructor).
    void close();

    // The bar for `done` of `total` items, without the line controls.
    static std::string barText(std::size_t done, std::size_t total);

private:
    void drawLocked();
    void clearLocked();

    std::mutex m_mutex;
    std::ostream& m_lines;   // guarded by m_mutex
    std::ostream& m_bar;     // guarded by m_mutex
    const bool m_drawBar;
    const std::size_t m_total;
    std::size_t m_done = 0;  // guarded by m_mutex
    bool m_shown = false;    // guarded by m_mutex
};

} // namespace vordel::configtool
