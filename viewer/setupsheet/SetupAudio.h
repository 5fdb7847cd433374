#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace viewer {

class SetupSheetHost;

// The "TWO WAY AUDIO" page: the recorder's microphone, live/playback sound and
// the sound channel, read from and written to the recorder.
class SetupAudio final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kChannelButtons = 4;

    // Sets the texts and shows the (not yet received) state.
    explicit SetupAudio(SetupSheetHost& host, QWidget* parent = nullptr);

    // Two-way audio reply to a read: stores the values, marks them received and updates the page.
    void applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channel);
    // The page became the active page: asks the recorder once, until values arrive.
    void onActivated();

    bool valuesReceived() const { return m_received; }

signals:
    // The read button of a type-2 recorder ("EXIT") closes the sheet.
    void closeRequested();

private:
    QString caption(std::string_view key) const;
    void updateFromState();
    void enableChannelButtons();
    void disableChannelButtons();
    void checkChannel(std::uint32_t channel);
    void onSoundToggled(bool checked);
    void onRead();
    void onWrite();
    std::uint32_t checkedChannel() const;

    SetupSheetHost& m_host;
    bool m_received = false;
    std::uint32_t m_microphone = 0;
    std::uint32_t m_sound = 0;
    std::uint32_t m_channel = 0;

    QCheckBox* m_mic = nullptr;    // 246
    QCheckBox* m_soundBox = nullptr;  // 247
    std::array<QRadioButton*, kChannelButtons> m_channels{};  // 248-251
    QButtonGroup* m_channelGroup = nullptr;
    QPushButton* m_read = nullptr;   // 254
    QPushButton* m_write = nullptr;  // 255
};

} // namespace viewer
