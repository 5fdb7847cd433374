#pragma once

#include "platform/Geometry.h"
#include "platform/Window.h"
#include "viewer/control/ViewBackBuffer.h"
#include "viewer/control/ViewButtonTable.h"
#include "viewer/panels/PanelHost.h"
#include "viewer/session/StatusLine.h"
#include "viewer/session/ViewerUi.h"
#include "viewer/settings/ViewerSettingsFile.h"
#include "viewer/searchdialog/SearchDialogHost.h"
#include "viewer/searchdialog/SetupSearch.h"
#include "viewer/setupsheet/Setup.h"
#include "viewer/setupsheet/SetupSheetHost.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;

namespace platform {
class QtWindow;
}

namespace viewer {

class AudioCodecContexts;
class CToolTipListBox;
class DLG_Waiting;
class DpmgApiDisplay;
class EventListStore;
class ImageButton;
class MainKeyPanel;
class SetupPlay;
class MediaHostRelay;
class MediaPipeline;
class NeighbourTable;
class EventManager;
class ViewEventFolder;
class NsmgLinkLibrary;
class NsmgViewerLink;
class VideoArea;
class ViewerSession;
class WatchdogTicker;

// The viewer's one working window: the skin background with its image
// buttons, the connection fields, the status list, the PTZ channel field and
// the video display, wired to the viewer session (which decides) and the media
// pipeline (which shows). Its message window receives the link's messages and
// the buttons' messages; everything runs on the GUI thread.
class ZAZClientView final : public QWidget,
                            public ViewerUi,
                            public PanelHost,
                            public SetupSheetHost,
                            public SearchDialogHost {
    Q_OBJECT
    Q_PROPERTY(qulonglong framesShown READ framesShown)
    Q_PROPERTY(int connectionState READ connectionState)
public:
    explicit ZAZClientView(QWidget* parent = nullptr);
    ~ZAZClientView() override;

    // Initialisation and layout: libraries, buffers and workers' resources,
    // buttons, fields, status list, PTZ channel field, display window,
    // background with the version text, caption file, disconnected buttons.
    // The skin pack must be open. Call once.
    void initialUpdate();
    // Where closeHost() sends WM_CLOSE_HOST (the control window).
    void setCloseTarget(platform::Window* target) { m_closeTarget = target; }

    // Fills the edit fields and the display type from the settings file.
    void loadSettings();
    void setFieldText(ViewField field, const std::u16string& text);
    bool displayNtsc() const { return m_displayNtsc; }
    const std::filesystem::path& settingsPath() const { return m_settings.path(); }

    // Moves the key and playback panels back to their pinned places (recorder type 3).
    void pinPanels();

    // The view's message window (the HWND a host may post UM_BUTTON_CLICK to).
    platform::Window& messageWindow();
    ViewerSession* session() { return m_session.get(); }
    // Snapshot, clip, full screen and keyboard of the video; null before initialUpdate().
    VideoArea* videoArea() { return m_videoArea.get(); }
    MediaPipeline* media() { return m_media.get(); }
    StatusLine& statusLine() { return m_statusLine; }
    CToolTipListBox* statusList() { return m_statusList; }
    QLineEdit* fieldWidget(ViewField field) const;
    QLineEdit* ptzChannelWidget() const { return m_ptzChannel; }
    ImageButton* button(std::uint32_t id) const;
    // A skin rectangle as laid out (empty when the pack has none).
    platform::Rect layoutRect(std::uint32_t id) const;
    // Frames handed to the display since the last connect.
    qulonglong framesShown() const;
    // How the connection is doing, for hosts that show it: 0 an attempt is
    // under way, 1 logged in, 2 not connected (never tried, failed or ended).
    int connectionState() const;
    const ViewBackBuffer& backBuffer() const { return m_back; }
    bool waitingDialogVisible() const;
    QString waitingDialogText() const;
    MainKeyPanel* keyPanel() const;
    SetupPlay* playbackPanel() const;
    bool keyPanelVisible() const;
    bool playbackPanelVisible() const;
    bool setupSheetVisible() const { return m_setupSheet && m_setupSheet->isVisible(); }

    // ViewerUi
    std::u16string fieldText(ViewField field) const override;
    int ptzChannel() const override;
    void setPtzChannel(int channel) override;
    void saveConnectionSettings() override;
    void setButtonEnabled(std::uint32_t id, bool enabled) override;
    void setButtonOn(std::uint32_t id, bool on) override;
    bool buttonOn(std::uint32_t id) const override;
    bool keyPanelExists() const override { return !m_keyPanel.isNull(); }
    void createKeyPanel() override;
    void showKeyPanel(bool visible) override;
    void destroyKeyPanel() override;
    void refreshKeyPanel() override;
    bool playbackPanelExists() const override { return !m_playbackPanel.isNull(); }
    void createPlaybackPanel() override;
    void showPlaybackPanel(bool visible) override;
    void destroyPlaybackPanel() override;
    bool setupSheetExists() const override { return !m_setupSheet.isNull(); }
    void createSetupSheet() override;
    void showSetupSheet() override;
    void hideSetupSheet() override;
    void destroySetupSheet() override;
    void discardWorkerChanges() override;
    void applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type) override;
    void applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channel) override;

    // SetupSheetHost: the stream and two-way audio sheet asks through the session.
    bool sendStreamSettingsRead() override;
    bool sendStreamSettingsWrite(std::span<const std::uint8_t, 32> payload) override;
    bool sendTwoWayAudioSettings(std::span<const std::uint8_t, 32> payload) override;
    QString caption(std::string_view section, std::string_view key) const override;
    SetupRecorderFacts recorderFacts() const override;
    void setupSheetClosed() override {}

    // SearchDialogHost: the event search dialog asks through the session.
    bool searchLoggedIn() const override;
    bool sendEventListRequest(int year, int month) override;
    bool sendRecordListRequest() override;
    bool sendPlayFromTime(const vordel::DvrTime& time) override;
    void addStatusText(std::string_view text) override;
    TimeManager timeRules() const override;
    void showWaitingDialog(const std::string& text) override;
    void destroyWaitingDialog() override;
    void runSearchDialog(const vordel::DvrTime& first, const vordel::DvrTime& last) override;
    platform::Window* searchDialogWindow() override;
    void closeHost() override;

    // PanelHost
    bool sendKey(std::uint16_t code) override;
    std::uint32_t channelCount() const override;
    FrameStatusBlock latestStatus() const override;
    int currentMode() const override;
    bool displayEnabled() const override;
    void setDisplayEnabled(bool enabled) override;
    void switchKeyPanelButtonOff() override;
    void postPlayState(std::uint32_t state) override;
    std::uint8_t recorderType() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A window another part of the viewer brings; until then only its state is kept.
    platform::LResult onMessage(const platform::Message& message);
    void createMedia();
    void createSession();
    void layoutWidgets();
    void createButtons();
    void createDisplay();
    void createVideoArea();
    void drawBackground();
    void enterDisconnectedButtons();
    void onButtonDrawn(const platform::Rect& rect);
    bool routeKey(QKeyEvent* event);
    bool onGuiThread() const;
    // Runs `change` now on the GUI thread, or queues it from a worker; a queued
    // change is dropped when discardWorkerChanges() came in between.
    void applyFromAnyThread(std::function<void()> change);
    QLineEdit* makeEdit(std::uint32_t rectId, int maxLength, const QString& name);
    void onStatusAppended(const std::string& text);
    void onPassingLine(const std::optional<std::string>& text);
    // Runs `change` on the status list on the GUI thread (queued from another thread).
    void toStatusList(std::function<void(CToolTipListBox&)> change);

    std::unique_ptr<platform::QtWindow> m_window;
    platform::Window* m_closeTarget = nullptr;
    ViewerSettingsFile m_settings;
    bool m_displayNtsc = true;

    // Drawing.
    ViewBackBuffer m_back;
    std::vector<std::unique_ptr<ImageButton>> m_buttons;  // creation order, linked by next()
    DpmgApiDisplay* m_display = nullptr;  // the pipeline's display part; this view opens and closes it
    bool m_initialised = false;

    // Widgets (children of the view).
    std::array<QLineEdit*, 4> m_fields{};
    QLineEdit* m_ptzChannel = nullptr;
    CToolTipListBox* m_statusList = nullptr;
    QPointer<DLG_Waiting> m_waiting;

    // Session and media.
    StatusLine m_statusLine;
    int m_statusObserver = 0;
    int m_passingObserver = 0;
    std::unique_ptr<AudioCodecContexts> m_audioCodecs;
    std::unique_ptr<MediaHostRelay> m_mediaHost;
    std::unique_ptr<MediaPipeline> m_media;
    std::unique_ptr<NsmgLinkLibrary> m_linkLibrary;  // released last
    std::unique_ptr<NsmgViewerLink> m_link;
    std::unique_ptr<ViewEventFolder> m_eventFolder;  // this view's own month files
    std::unique_ptr<EventManager> m_events;
    std::unique_ptr<WatchdogTicker> m_ticker;
    std::unique_ptr<NeighbourTable> m_neighbours;
    std::unique_ptr<ViewerSession> m_session;
    std::atomic<std::uint64_t> m_workerEpoch{0};  // bumped by discardWorkerChanges()
    QPointer<QWidget> m_displaySurface;  // the display library's widget
    std::unique_ptr<VideoArea> m_videoArea;

    QPointer<MainKeyPanel> m_keyPanel;      // cleared when the panel's window goes
    QPointer<SetupPlay> m_playbackPanel;
    QPointer<Setup> m_setupSheet;
    QPointer<SetupSearch> m_searchDialog;  // while it runs
};

} // namespace viewer
