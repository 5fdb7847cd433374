/*
 * Shows and edits the recorder's two-way audio settings: a microphone box, a sound box and four
 * channel radio buttons, with read and write buttons that send 32-byte requests through the host.
 * The page starts from zeroed values that are not yet received. Activating the page sends a read.
 * Each reply goes through applyTwoWayAudioSettings into stored fields, and updateFromState copies
 * those fields onto the controls. Channel buttons are enabled only while sound is on, and only as
 * many as the recorder's channel count allows. On a type-2 recorder the read button closes the
 * sheet instead.
 */
#include "viewer/setupsheet/SetupAudio.h"

#include "viewer/setupsheet/SetupPayloads.h"
#include "viewer/setupsheet/ReadWriteButtons.h"
#include "viewer/setupsheet/SetupSheetHost.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace viewer {
namespace {

constexpr std::uint8_t kExitSaveRecorder = 2;

// Channel buttons a recorder has: 4 channels CH1, 8 CH1-CH2, 16 CH1-CH4, other counts none.
std::size_t channelButtonsFor(std::uint32_t channelCount)
{
    switch (channelCount) {
    case 4: return 1;
    case 8: return 2;
    case 16: return 4;
    default: return 0;
    }
}

} // namespace

SetupAudio::SetupAudio(SetupSheetHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("SetupAudio"));
    // The facts are read once here. The captions chosen from them stay fixed for the life of the
    // page.
    const bool exitSave = m_host.recorderFacts().recorderType == kExitSaveRecorder;

    m_mic = new QCheckBox(caption("MIC"), this);
    m_mic->setObjectName(QStringLiteral("micCheck"));
    m_soundBox = new QCheckBox(caption("LIVE/PLAY SOUND"), this);
    m_soundBox->setObjectName(QStringLiteral("soundCheck"));
    connect(m_soundBox, &QCheckBox::toggled, this, [this](bool checked) { onSoundToggled(checked); });

    m_channelGroup = new QButtonGroup(this);
    auto* channels = new QHBoxLayout;
    // Each radio's group id is its index, so checkedId() is the zero-based channel number sent and
    // received, with CH1 as 0.
    for (std::size_t i = 0; i < kChannelButtons; ++i) {
        const QString text = QStringLiteral("CH%1").arg(i + 1);
        auto* radio = new QRadioButton(text, this);
        radio->setObjectName(QStringLiteral("radio") + text);
        m_channelGroup->addButton(radio, static_cast<int>(i));
        m_channels[i] = radio;
        channels->addWidget(radio);
    }

    const ReadWriteButtons readWrite =
        makeReadWriteButtons(this, caption(exitSave ? "EXIT" : "READ"), caption(exitSave ? "SAVE" : "WRITE"),
                             QStringLiteral("readAudio"), QStringLiteral("writeAudio"));
    m_read = readWrite.read;
    m_write = readWrite.write;
    connect(m_read, &QPushButton::clicked, this, [this] { onRead(); });
    connect(m_write, &QPushButton::clicked, this, [this] { onWrite(); });

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_mic);
    page->addWidget(m_soundBox);
    page->addLayout(channels);
    page->addStretch(1);
    page->addLayout(readWrite.row);

    // Shows the initial all-zero state: both boxes unchecked and every channel button disabled.
    updateFromState();
}

QString SetupAudio::caption(std::string_view key) const
{
    return m_host.caption("SETUP", key);
}

void SetupAudio::applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channel)
{
    m_microphone = microphone;
    m_sound = sound;
    m_channel = channel;
    // Once set, onActivated stops sending reads on later tab switches.
    m_received = true;
    updateFromState();
}

void SetupAudio::onActivated()
{
    // Sends the read again on each activation until a reply has arrived.
    if (!m_received)
        m_host.sendTwoWayAudioSettings(twoWayAudioReadPayload());
}

void SetupAudio::updateFromState()
{
    // Setting the sound box must not run the operator's toggle rule.
    {
        // Only the sound box is blocked. Otherwise onSoundToggled would enable the buttons and
        // force CH1 before the stored channel is applied below.
        const QSignalBlocker block(m_soundBox);
        m_mic->setChecked(m_microphone != 0);
        m_soundBox->setChecked(m_sound != 0);
    }
    if (m_sound != 0) {
        enableChannelButtons();
        // A stored channel of 4 or more leaves every button unchecked, and a write then sends
        // channel 0.
        checkChannel(m_channel);
    } else {
        disableChannelButtons();
    }
    // Bit 0 of the capability byte only hides the mic box. A hidden box keeps its check state,
    // which onWrite still sends.
    m_mic->setVisible((m_host.recorderFacts().capability & 0x01) != 0);
}

void SetupAudio::enableChannelButtons()
{
    // Example: a 16-channel recorder gives 4 and enables all buttons; an 8-channel one enables CH1
    // and CH2 and leaves CH3 and CH4 disabled.
    const std::size_t present = channelButtonsFor(m_host.recorderFacts().channelCount);
    for (std::size_t i = 0; i < kChannelButtons; ++i)
        m_channels[i]->setEnabled(i < present);
}

void SetupAudio::disableChannelButtons()
{
    for (QRadioButton* radio : m_channels)
        radio->setEnabled(false);
}

void SetupAudio::checkChannel(std::uint32_t channel)
{
    // A channel outside CH1-CH4 leaves all four unchecked (an exclusive group
    // cannot uncheck its last button, so exclusivity is lifted meanwhile).
    m_channelGroup->setExclusive(false);
    for (std::size_t i = 0; i < kChannelButtons; ++i)
        m_channels[i]->setChecked(i == channel);
    m_channelGroup->setExclusive(true);
}

void SetupAudio::onSoundToggled(bool checked)
{
    if (!checked) {
        disableChannelButtons();  // their checks stay
        return;
    }
    enableChannelButtons();
    // Turning sound on with nothing checked checks CH1, so the page shows the channel a write
    // would send.
    if (m_channelGroup->checkedId() < 0)
        checkChannel(0);
}

std::uint32_t SetupAudio::checkedChannel() const
{
    const int id = m_channelGroup->checkedId();
    // With no button checked the write sends channel 0, the same value as CH1.
    return id < 0 ? 0 : static_cast<std::uint32_t>(id);
}

void SetupAudio::onRead()
{
    // The recorder type is asked of the host at each click, not taken from construction.
    if (m_host.recorderFacts().recorderType == kExitSaveRecorder) {
        emit closeRequested();
        return;
    }
    m_host.sendTwoWayAudioSettings(twoWayAudioReadPayload());
}

void SetupAudio::onWrite()
{
    // Sends the controls' current state, not the stored reply values. Unsent edits go out, and the
    // stored fields stay as the last reply left them.
    m_host.sendTwoWayAudioSettings(
        twoWayAudioWritePayload(m_mic->isChecked(), m_soundBox->isChecked(), checkedChannel()));
}

} // namespace viewer
