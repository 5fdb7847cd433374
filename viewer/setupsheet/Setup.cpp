#include "viewer/setupsheet/Setup.h"

#include "viewer/look/SkinLook.h"
#include "viewer/setupsheet/SetupAudio.h"
#include "viewer/setupsheet/SetupSheetHost.h"
#include "viewer/setupsheet/SetupZAZ.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace viewer {

Setup::Setup(SetupSheetHost& host, QWidget* owner)
    : QDialog(owner)
    , m_host(host)
    , m_tabs(new QTabWidget(this))
    , m_stream(new SetupZAZ(host, m_tabs))
    , m_audio(new SetupAudio(host, m_tabs))
{
    setObjectName(QStringLiteral("Setup"));
    applySkinLook(this);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_host.caption("SETUP", "SETUP"));

    m_tabs->setObjectName(QStringLiteral("setupTabs"));
    // The style draws the tab pane in a shade of its own; the pages fill
    // themselves with the window colour their texts are chosen for.
    m_stream->setAutoFillBackground(true);
    m_audio->setAutoFillBackground(true);
    m_tabs->addTab(m_stream, m_host.caption("SETUP", "STREAM"));
    m_tabs->addTab(m_audio, m_host.caption("SETUP", "TWO WAY AUDIO"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { onCurrentPageChanged(index); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    connect(m_stream, &SetupZAZ::closeRequested, this, &QDialog::close);
    connect(m_audio, &SetupAudio::closeRequested, this, &QDialog::close);
    // Close box, Escape and EXIT all end in finished(); a plain hide does not.
    connect(this, &QDialog::finished, this, [this] { m_host.setupSheetClosed(); });
}

void Setup::applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type)
{
    m_stream->applyStreamSettings(quality, frameRate, type);
}

void Setup::applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channel)
{
    m_audio->applyTwoWayAudioSettings(microphone, sound, channel);
}

void Setup::showSheet()
{
    show();
    raise();
    activateWindow();
}

void Setup::onCurrentPageChanged(int index)
{
    if (m_tabs->widget(index) == m_audio)
        m_audio->onActivated();
}

} // namespace viewer
