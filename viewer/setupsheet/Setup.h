#pragma once

#include <QDialog>

#include <cstdint>

class QTabWidget;

namespace viewer {

class SetupAudio;
class SetupSheetHost;
class SetupZAZ;

// The modeless "SETUP" sheet over the view: the "STREAM" page (SetupZAZ) and
// the "TWO WAY AUDIO" page (SetupAudio). It has no OK, Cancel or Apply
// buttons. Closed by its close box or by EXIT, it tells the host and deletes
// itself once its events are done; the host may also delete it at any time.
class Setup final : public QDialog {
    Q_OBJECT
public:
    // Builds the pages for the recorder the host is logged in to; `owner` is the view.
    Setup(SetupSheetHost& host, QWidget* owner);

    // Stream settings reply (type 86): quality index, frame-rate index, stream type.
    void applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type);
    // Two-way audio reply to a read (type 138): microphone, sound, channel.
    void applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channel);
    // Shows the sheet (again) in front.
    void showSheet();

    SetupZAZ& streamPage() const { return *m_stream; }
    SetupAudio& audioPage() const { return *m_audio; }
    QTabWidget& tabs() const { return *m_tabs; }

private:
    void onCurrentPageChanged(int index);

    SetupSheetHost& m_host;
    QTabWidget* m_tabs;
    SetupZAZ* m_stream;
    SetupAudio* m_audio;
};

} // namespace viewer
