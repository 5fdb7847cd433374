/*
 * Writes result lines and keeps a one-line progress bar beneath them. Each finished() call erases
 * the bar, prints its line, counts it and redraws the bar, all under one mutex, so lines from
 * several threads never mix with a half-drawn bar.
 */
#include "configtool/TerminalProgress.h"

namespace vordel::configtool {

TerminalProgress::TerminalProgress(std::ostream& lines, std::ostream& bar, bool drawBar, std::size_t total)
    : m_lines(lines), m_bar(bar), m_drawBar(drawBar), m_total(total)
{
    std::lock_guard lock(m_mutex);
    // The bar appears at 0/total before any item has finished.
    drawLocked();
}

TerminalProgress::~TerminalProgress()
{
    close();
}

std::string TerminalProgress::barText(std::size_t done, std::size_t total)
{
    // With no items the bar is full. Example: 12 of 50 gives 12*30/50 = 7 marks and 23 dots.
    const std::size_t filled = total == 0 ? kBarWidth : done * kBarWidth / total;
    return "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " + std::to_string(done) + "/"
        + std::to_string(total);
}

void TerminalProgress::drawLocked()
{
    if (!m_drawBar)
        return;
    m_bar << '\r' << barText(m_done, m_total) << std::flush;
    m_shown = true;
}

void TerminalProgress::clearLocked()
{
    if (!m_shown)
        return;
    m_bar << "\r\x1b[2K" << std::flush;  // carriage return, erase the line
    m_shown = false;
}

void TerminalProgress::finished(const std::string& line)
{
    std::lock_guard lock(m_mutex);
    clearLocked();
    m_lines << line << '\n' << std::flush;
    ++m_done;
    drawLocked();
}

void TerminalProgress::close()
{
    std::lock_guard lock(m_mutex);
    clearLocked();
}

} // namespace vordel::configtool
