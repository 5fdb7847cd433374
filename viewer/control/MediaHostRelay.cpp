/*
 * Forwards each host call to the target set by bind, read atomically so worker threads see a bind
 * or unbind without a lock. With no target, status, diagnostic and frame calls are dropped, and
 * the queries and the talk call give fixed fallback answers.
 */
#include "viewer/control/MediaHostRelay.h"

namespace viewer {

void MediaHostRelay::showStatusText(std::string_view text, std::stop_token stop)
{
    if (MediaHost* target = m_target.load())
        target->showStatusText(text, stop);
}

void MediaHostRelay::addDiagnosticLine(std::string_view line, std::stop_token stop)
{
    if (MediaHost* target = m_target.load())
        target->addDiagnosticLine(line, stop);
}

void MediaHostRelay::applyFrameStatus(const FrameStatusBlock& status, std::stop_token stop)
{
    if (MediaHost* target = m_target.load())
        target->applyFrameStatus(status, stop);
}

bool MediaHostRelay::displayEnabled() const
{
    const MediaHost* target = m_target.load();
    // Unbound, the display counts as disabled.
    return target != nullptr && target->displayEnabled();
}

std::uint8_t MediaHostRelay::deinterlaceOff() const
{
    const MediaHost* target = m_target.load();
    // Unbound, deinterlacing reads as 0.
    return target == nullptr ? 0 : target->deinterlaceOff();
}

DisplayDateTime MediaHostRelay::toDisplayTime(const vordel::DvrTime& recorderTime) const
{
    const MediaHost* target = m_target.load();
    if (target != nullptr)
        return target->toDisplayTime(recorderTime);
    // Without a target the recorder's own date and time fields are shown unchanged.
    return DisplayDateTime{recorderTime.year, recorderTime.month, recorderTime.day,
                           recorderTime.hour, recorderTime.minute, recorderTime.second};
}

bool MediaHostRelay::sendTalkAudio(std::span<const std::uint8_t> bytes)
{
    MediaHost* target = m_target.load();
    // Unbound, talk audio is not sent and false is returned.
    return target != nullptr && target->sendTalkAudio(bytes);
}

} // namespace viewer
