#pragma once

#include "viewer/session/MediaHost.h"

#include <atomic>

namespace viewer {

// The media pipeline is made before the session it reports to (the session
// needs the pipeline, the pipeline needs a host): this relay stands in for
// the session until bind() and forwards every call to it. The workers only
// run after binding; unbound calls do nothing.
class MediaHostRelay final : public MediaHost {
public:
    // Forwards to `target` from now on; null unbinds (before the target dies).
    void bind(MediaHost* target) { m_target.store(target); }

    void showStatusText(std::string_view text, std::stop_token stop) override;
    void addDiagnosticLine(std::string_view line, std::stop_token stop) override;
    void applyFrameStatus(const FrameStatusBlock& status, std::stop_token stop) override;
    bool displayEnabled() const override;
    std::uint8_t deinterlaceOff() const override;
    DisplayDateTime toDisplayTime(const vordel::DvrTime& recorderTime) const override;
    bool sendTalkAudio(std::span<const std::uint8_t> bytes) override;

private:
    std::atomic<MediaHost*> m_target{nullptr};
};

} // namespace viewer
