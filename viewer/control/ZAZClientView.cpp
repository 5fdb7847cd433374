/*
 * Hosts the viewer's main widget: it draws the skin background and image buttons into a back
 * buffer, and it places the connection fields, the status list and the video display. It also owns
 * the media pipeline, the link session, the event store and their helpers. initialUpdate builds
 * these once, in a fixed order. Messages to the view's message window go first to the session,
 * then to the video area's timers, then to button drawing. Worker threads change buttons, panels
 * and the status list only through calls to the GUI thread, and the destructor tears everything
 * down in a fixed order.
 */
#include "viewer/control/ZAZClientView.h"

#include "common/Messages.h"
#include "linkapi/BLDAPI.h"
#include "platform/CodePage.h"
#include "platform/qt/QtWindow.h"
#include "viewer/buttons/ButtonOwner.h"
#include "viewer/buttons/ImageButton.h"
#include "viewer/control/CToolTipListBox.h"
#include "viewer/control/DLG_Waiting.h"
#include "viewer/control/MediaHostRelay.h"
#include "viewer/control/VideoArea.h"
#include "viewer/control/VersionText.h"
#include "viewer/look/SkinLook.h"
#include "viewer/media/AudioCodecContexts.h"
#include "viewer/media/CodecApiDecoder.h"
#include "viewer/media/DpmgApiDisplay.h"
#include "viewer/media/MediaPipeline.h"
#include "viewer/session/NetlinkNeighbourTable.h"
#include "viewer/search/EventManager.h"
#include "viewer/search/ViewEventFolder.h"
#include "viewer/session/NsmgViewerLink.h"
#include "viewer/session/ViewerSession.h"
#include "viewer/session/ThreadWatchdogTicker.h"
#if VORDEL_VIEWER_HAVE_SOUND
#include "viewer/media/qt/QtMicrophone.h"
#include "viewer/media/qt/QtSoundDevice.h"
#endif
#include "viewer/panels/MainKeyPanel.h"
#include "viewer/panels/SetupPlay.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>

namespace viewer {
namespace {

namespace msg = vordel::msg;

// Passed to the display library's open call as its last argument.
constexpr int kOsdMode = 3;
constexpr int kStatusFontPixels = 11;
// The four connection fields, in the order of their slots in m_fields.
constexpr std::array<ViewField, 4> kFields{ViewField::Address, ViewField::Port, ViewField::User,
                                           ViewField::Password};

// Maps a field to its slot by its distance from Address, so Address gives 0; fieldWidget rejects
// any result past the array's end.
std::size_t fieldIndex(ViewField field)
{
    return static_cast<std::size_t>(field) - static_cast<std::size_t>(ViewField::Address);
}

// Turns text in the system code page, as the session and captions produce it, into a QString
// through UTF-16.
QString fromMultibyte(const std::string& text)
{
    return QString::fromStdU16String(platform::CodePage::system().toUtf16(text));
}

} // namespace

ZAZClientView::ZAZClientView(QWidget* parent)
    : QWidget(parent)
    , m_window(std::make_unique<platform::QtWindow>(this))
    , m_settings(ViewerSettingsFile::inWindowsDirectory())
{
    setObjectName(QStringLiteral("ZAZClientView"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Every message the window receives goes through onMessage.
    m_window->setHandler([this](const platform::Message& message) { return onMessage(message); });
    // A host reaches the view's message window through this property, as it
    // would post to the view's window handle.
    setProperty("vordelMessageWindow",
                QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(static_cast<platform::Window*>(m_window.get()))));
    // The observers are registered before the status list exists; lines that arrive earlier find
    // no list in toStatusList and are not shown.
    m_statusObserver = m_statusLine.addObserver(
        [this](std::size_t, const std::string& text) { onStatusAppended(text); });
    m_passingObserver = m_statusLine.addPassingObserver(
        [this](const std::optional<std::string>& text) { onPassingLine(text); });
}

ZAZClientView::~ZAZClientView()
{
    // A clip being recorded is finished and the video leaves full screen first.
    m_videoArea.reset();
    // The session and pipeline exist only after initialUpdate; before that both pointers are empty
    // and these steps are skipped.
    if (m_session)
        m_session->shutdown();  // stop packet and disconnect while logged in; panels closed
    if (m_media)
        m_media->stopWorkers();
    destroyWaitingDialog();
    destroySetupSheet();
    destroyPlaybackPanel();
    destroyKeyPanel();
    // Removing the observers keeps the status line from calling back into a view that is being
    // destroyed.
    m_statusLine.removeObserver(m_statusObserver);
    m_statusLine.removeObserver(m_passingObserver);

    // Release order: drawing objects, buttons, display window, link session,
    // buffers and timers, then the media pipeline, the skin pack, the audio
    // codecs, and last the link library. The pipeline owns the microphone, the
    // sound player and the decoder and releases them together, so the decoder
    // goes before the skin pack instead of after it: neither uses the other,
    // and the order of the rest is kept.
    m_back.reset(nullptr, 0, 0);
    m_buttons.clear();
    if (m_display)
        m_display->close();
    // Unbinding first leaves the relay with no session pointer while the session is destroyed.
    if (m_mediaHost)
        m_mediaHost->bind(nullptr);
    m_session.reset();
    m_link.reset();
    m_ticker.reset();
    m_neighbours.reset();
    m_events.reset();
    m_eventFolder.reset();
    m_media.reset();
    // The library is uninitialised only when initialUpdate ran, between the pipeline's release and
    // the audio codecs'.
    if (m_initialised)
        BLDAPI_UnInitialize();
    m_audioCodecs.reset();
    m_linkLibrary.reset();
}

// ---------------------------------------------------------------- initialisation

void ZAZClientView::initialUpdate()
{
    // Runs once; later calls return at once, and the flag also tells the destructor to
    // uninitialise the library.
    if (m_initialised)
        return;
    m_initialised = true;
    // The session takes references to the pipeline and the window, so the media comes first. The
    // widgets follow because the background and buttons read layout rectangles, and the video area
    // needs the display surface that createDisplay found.
    createMedia();
    createSession();
    layoutWidgets();
    drawBackground();
    enterDisconnectedButtons();
    createVideoArea();
}

void ZAZClientView::createVideoArea()
{
    // "REC" goes in the title strip: between the picture's centre and the
    // version text, level with the version text.
    const platform::Rect video = layoutRect(layout::kVideo);
    const platform::Rect version = layoutRect(layout::kVersion);
    // With the video from 0 to 640 and the version text starting at 500, x is (320 + 500) / 2 =
    // 410; y is the version text's vertical middle.
    const QPoint indicator(((video.left + video.right) / 2 + version.left) / 2, (version.top + version.bottom) / 2);
    // The address callback reads the field at each call, so it follows what the operator typed
    // last; the capture settings file sits beside the viewer settings file.
    m_videoArea = std::make_unique<VideoArea>(
        VideoArea::Links{*this, m_displaySurface.data(), indicator, *m_window, *m_session, *m_media,
                         [this] { return QString::fromStdU16String(fieldText(ViewField::Address)).toStdString(); },
                         [this](std::string_view key) { return caption("MENU", key); }},
        CaptureSettingsFile(m_settings.path().parent_path() / CaptureSettingsFile::kFileName));
}

void ZAZClientView::createMedia()
{
    m_audioCodecs = std::make_unique<AudioCodecContexts>();
    m_mediaHost = std::make_unique<MediaHostRelay>();
    MediaPipelineParts parts;
    parts.decoder = std::make_unique<CodecApiDecoder>();
    auto display = std::make_unique<DpmgApiDisplay>();
    // A plain pointer is kept for open and close, while the pipeline takes ownership of the
    // display.
    m_display = display.get();
    parts.display = std::move(display);
#if VORDEL_VIEWER_HAVE_SOUND
    parts.soundDevice = qt::QtSoundDevice::create();
    platform::Window* window = m_window.get();
    parts.microphoneFactory = [window]() -> std::unique_ptr<Microphone> {
        // Each completed capture buffer reaches the view synchronously.
        return qt::QtMicrophone::create([window](std::span<const std::uint8_t> bytes) {
            // Sent rather than posted, so the buffer's bytes only need to stay valid until send
            // returns.
            window->send(platform::Message{msg::UM_MIC_DATA, bytes.size(),
                                           reinterpret_cast<platform::LParam>(bytes.data()), {}});
        });
    };
#endif
    m_media = std::make_unique<MediaPipeline>(*m_mediaHost, std::move(parts));
}

void ZAZClientView::createSession()
{
    m_linkLibrary = std::make_unique<NsmgLinkLibrary>();
    m_link = std::make_unique<NsmgViewerLink>(*m_window);
    m_eventFolder = std::make_unique<ViewEventFolder>();
    m_events = std::make_unique<EventManager>(m_eventFolder->path());
    m_ticker = std::make_unique<ThreadWatchdogTicker>();
    m_neighbours = std::make_unique<NetlinkNeighbourTable>();
    // The captions are loaded from beside the viewer library.
    m_session = std::make_unique<ViewerSession>(ViewerSessionParts{*m_window, *this, *m_link, *m_media, *m_events,
                                                                   m_statusLine,
                                                                   Captions(Captions::besideViewerLibrary()),
                                                                   *m_ticker, *m_neighbours});
    // The relay forwards to the session only from here on.
    m_mediaHost->bind(m_session.get());
}

void ZAZClientView::layoutWidgets()
{
    // The fields and the status list take the skin's colours from the view.
    applySkinLook(this);
    createButtons();
    // Each edit gets its layout rectangle, a maximum length and an object name.
    m_fields[fieldIndex(ViewField::Address)] = makeEdit(layout::kAddress, 100, QStringLiteral("Address201"));
    m_fields[fieldIndex(ViewField::Port)] = makeEdit(layout::kPort, 5, QStringLiteral("Port202"));
    m_fields[fieldIndex(ViewField::User)] = makeEdit(layout::kUser, 50, QStringLiteral("User203"));
    m_fields[fieldIndex(ViewField::Password)] = makeEdit(layout::kPassword, 20, QStringLiteral("Password204"));
    m_fields[fieldIndex(ViewField::Password)]->setEchoMode(QLineEdit::Password);

    const platform::Rect listRect = layoutRect(layout::kStatusList);
    m_statusList = new CToolTipListBox(this);
    m_statusList->setGeometry(listRect.left, listRect.top, listRect.width(), listRect.height());
    // A compact face, so that the usual status texts fit the list's width.
    QFont listFont = m_statusList->font();
    listFont.setPixelSize(kStatusFontPixels);
    m_statusList->setFont(listFont);
    // The filter lets keys typed into the list reach the hidden key mode, as for the fields.
    m_statusList->installEventFilter(this);

    // A read-only display of the PTZ channel that starts at 1; setPtzChannel changes it.
    m_ptzChannel = makeEdit(layout::kPtzChannel, 2, QStringLiteral("PtzChannel206"));
    m_ptzChannel->setReadOnly(true);
    m_ptzChannel->setAlignment(Qt::AlignCenter);
    m_ptzChannel->setText(QStringLiteral("1"));

    // The display opens after the other children exist, so the child it adds can be told apart
    // from them.
    createDisplay();
}

QLineEdit* ZAZClientView::makeEdit(std::uint32_t rectId, int maxLength, const QString& name)
{
    const platform::Rect rect = layoutRect(rectId);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(rect.left, rect.top, rect.width(), rect.height());
    edit->setMaxLength(maxLength);
    edit->setFrame(false);
    // A frameless edit paints no field of its own: fill it with the skin's
    // field colour so its text never depends on the picture behind it.
    edit->setBackgroundRole(QPalette::Base);
    edit->setAutoFillBackground(true);
    // The view's eventFilter sees this edit's key presses before the edit does.
    edit->installEventFilter(this);
    return edit;
}

void ZAZClientView::createButtons()
{
    // Buttons are linked with setNext in table order, so the chain runs from 20000 to 20084.
    ImageButton* previous = nullptr;
    for (const ViewButtonSpec& entry : kViewButtons) {
        auto button = std::make_unique<ImageButton>();
        button->setId(entry.id);
        button->setRect(layoutRect(entry.id));
        // Any slot the library leaves unset stays null.
        HBITMAP pictures[4] = {nullptr, nullptr, nullptr, nullptr};
        BLDAPI_GetBtnResourceBitmapHandle(entry.id, &pictures[0], &pictures[1], &pictures[2], &pictures[3]);
        button->setBitmaps(pictures[0], pictures[1], pictures[2], pictures[3]);
        // Only entries marked toggle get a toggle kind; auto-repeat entries repeat every
        // kViewRepeatPeriodMs, 500 ms.
        if (entry.toggle) {
            button->setToggleKind(1);
            button->fillOnSetFromOffSet();
        }
        if (entry.autoRepeat)
            button->setAutoRepeat(true, kViewRepeatPeriodMs);
        // Every button reports to the view's message window.
        button->setOwner(m_window.get());
        button->show(true);
        button->enable(true);
        if (previous)
            previous->setNext(button.get());
        previous = button.get();
        m_buttons.push_back(std::move(button));
    }
}

void ZAZClientView::createDisplay()
{
    const platform::Rect area = layoutRect(layout::kVideo);
    // Records the direct children before open so that the loop below can pick out the one open
    // adds; if several are added, the last one found is kept.
    const QList<QWidget*> before = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    m_display->open(m_window.get(), area, BLDAPI_GetCompanyProductID(), kOsdMode);
    // The display library's widget is the child it added (the video's menu,
    // double click and full screen work on it).
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!before.contains(child))
            m_displaySurface = child;
    }
}

void ZAZClientView::drawBackground()
{
    // The unique_ptr releases the background bitmap when this function returns, after reset has
    // copied it.
    const std::unique_ptr<platform::Bitmap> background(BLDAPI_GetResourceBitmapHandle(layout::kBackground));
    const platform::Rect size = layoutRect(layout::kBackground);
    // The layout rectangle's right and bottom give the size; when either is not positive, the
    // bitmap's own size is used if there is a bitmap.
    int width = size.right;
    int height = size.bottom;
    if ((width <= 0 || height <= 0) && background) {
        width = background->width;
        height = background->height;
    }
    m_back.reset(background.get(), width, height);
    VersionText::drawOutlined(m_back.bitmap(), layoutRect(layout::kVersion),
                              VersionText::format(VersionText::libraryVersion()), font());
    // Hidden buttons are left out; visible ones paint over the background and the version text.
    for (const auto& button : m_buttons) {
        if (button->visible())
            button->draw(&m_back.bitmap());
    }
    // One full conversion, then a repaint of the whole widget.
    m_back.syncAll();
    update();
}

void ZAZClientView::enterDisconnectedButtons()
{
    setButtonEnabled(button::Connect, true);
    setButtonEnabled(button::Disconnect, false);
    // Buttons in a rights group start disabled until the session enables their group; the other
    // ungrouped buttons keep the enabled state that createButtons gave them.
    for (const ViewButtonSpec& entry : kViewButtons) {
        if (entry.group != RightsGroup::None)
            setButtonEnabled(entry.id, false);
    }
}

// ---------------------------------------------------------------- settings and fields

void ZAZClientView::loadSettings()
{
    const ViewerConnectionFields fields = m_settings.load();
    setFieldText(ViewField::Address, fields.address);
    setFieldText(ViewField::Port, fields.port);
    setFieldText(ViewField::User, fields.userId);
    setFieldText(ViewField::Password, fields.password);
    // The NTSC choice is kept so that saveConnectionSettings writes it back.
    m_displayNtsc = fields.ntsc;
}

void ZAZClientView::setFieldText(ViewField field, const std::u16string& text)
{
    if (QLineEdit* edit = fieldWidget(field))
        edit->setText(QString::fromStdU16String(text));
}

QLineEdit* ZAZClientView::fieldWidget(ViewField field) const
{
    const std::size_t index = fieldIndex(field);
    return index < m_fields.size() ? m_fields[index] : nullptr;
}

std::u16string ZAZClientView::fieldText(ViewField field) const
{
    const QLineEdit* edit = fieldWidget(field);
    // Empty text when the field does not exist yet.
    return edit ? edit->text().toStdU16String() : std::u16string();
}

int ZAZClientView::ptzChannel() const
{
    // Zero before the channel field exists, and also when its text is not a number, since toInt
    // gives 0 then.
    return m_ptzChannel ? m_ptzChannel->text().toInt() : 0;
}

void ZAZClientView::setPtzChannel(int channel)
{
    if (m_ptzChannel)
        m_ptzChannel->setText(QString::number(channel));
}

void ZAZClientView::saveConnectionSettings()
{
    ViewerConnectionFields fields;
    fields.address = fieldText(ViewField::Address);
    fields.port = fieldText(ViewField::Port);
    fields.userId = fieldText(ViewField::User);
    fields.password = fieldText(ViewField::Password);
    fields.ntsc = m_displayNtsc;
    m_settings.save(fields);
}

// ---------------------------------------------------------------- buttons

ImageButton* ZAZClientView::button(std::uint32_t id) const
{
    for (const auto& candidate : m_buttons) {
        if (candidate->id() == id)
            return candidate.get();
    }
    return nullptr;
}

void ZAZClientView::setButtonEnabled(std::uint32_t id, bool enabled)
{
    // The button is looked up by id when the change runs, so an id with no button is ignored.
    applyFromAnyThread([this, id, enabled] {
        if (ImageButton* target = button(id))
            target->enable(enabled);
    });
}

void ZAZClientView::setButtonOn(std::uint32_t id, bool on)
{
    applyFromAnyThread([this, id, on] {
        if (ImageButton* target = button(id))
            target->setToggleState(on);
    });
}

bool ZAZClientView::buttonOn(std::uint32_t id) const
{
    const ImageButton* target = button(id);
    return target != nullptr && target->toggleState();
}

// ---------------------------------------------------------------- panels and dialogs

void ZAZClientView::createKeyPanel()
{
    // Created once; later calls keep the existing panel.
    if (!m_keyPanel)
        m_keyPanel = new MainKeyPanel(this, *this);
}

void ZAZClientView::showKeyPanel(bool visible)
{
    applyFromAnyThread([this, visible] {
        if (m_keyPanel)
            m_keyPanel->setVisible(visible);
    });
}

void ZAZClientView::destroyKeyPanel()
{
    // Deleting a null pointer does nothing, so the destructor can call this whether or not the
    // panel was made.
    delete m_keyPanel.data();
}

void ZAZClientView::refreshKeyPanel()
{
    // The display worker asks too: the panel updates on the GUI thread.
    applyFromAnyThread([this] {
        if (m_keyPanel)
            m_keyPanel->updateKeys();
    });
}

MainKeyPanel* ZAZClientView::keyPanel() const
{
    return m_keyPanel.data();
}

SetupPlay* ZAZClientView::playbackPanel() const
{
    return m_playbackPanel.data();
}

bool ZAZClientView::keyPanelVisible() const
{
    return m_keyPanel && m_keyPanel->isVisible();
}

void ZAZClientView::createPlaybackPanel()
{
    if (!m_playbackPanel)
        m_playbackPanel = new SetupPlay(this, *this);
}

void ZAZClientView::showPlaybackPanel(bool visible)
{
    applyFromAnyThread([this, visible] {
        if (m_playbackPanel)
            m_playbackPanel->setVisible(visible);
    });
}

void ZAZClientView::destroyPlaybackPanel()
{
    delete m_playbackPanel.data();
}

bool ZAZClientView::playbackPanelVisible() const
{
    return m_playbackPanel && m_playbackPanel->isVisible();
}

void ZAZClientView::createSetupSheet()
{
    if (!m_setupSheet)
        m_setupSheet = new Setup(*this, this);
}

void ZAZClientView::showSetupSheet()
{
    if (m_setupSheet)
        m_setupSheet->showSheet();
}

void ZAZClientView::hideSetupSheet()
{
    applyFromAnyThread([this] {
        if (m_setupSheet)
            m_setupSheet->hide();
    });
}

void ZAZClientView::destroySetupSheet()
{
    delete m_setupSheet.data();
}

void ZAZClientView::applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type)
{
    if (m_setupSheet)
        m_setupSheet->applyStreamSettings(quality, frameRate, type);
}

void ZAZClientView::applyTwoWayAudioSettings(std::uint32_t microphone, std::uint32_t sound, std::uint32_t channel)
{
    if (m_setupSheet)
        m_setupSheet->applyTwoWayAudioSettings(microphone, sound, channel);
}

bool ZAZClientView::sendStreamSettingsRead()
{
    return m_session && m_session->sendStreamSettingsRead();
}

bool ZAZClientView::sendStreamSettingsWrite(std::span<const std::uint8_t, 32> payload)
{
    return m_session && m_session->sendStreamSettingsWrite(payload);
}

bool ZAZClientView::sendTwoWayAudioSettings(std::span<const std::uint8_t, 32> payload)
{
    return m_session && m_session->sendTwoWayAudioSettings(payload);
}

QString ZAZClientView::caption(std::string_view section, std::string_view key) const
{
    // Without a session the key itself is shown, converted the same way.
    return fromMultibyte(m_session ? m_session->captions().lookup(section, key) : std::string(key));
}

SetupRecorderFacts ZAZClientView::recorderFacts() const
{
    if (!m_session)
        return {};
    // Copies the login reply's bytes at offsets 4 to 6, together with the channel count.
    const auto& reply = m_session->loginReply();
    return {reply[4], reply[5], reply[6], m_session->channelCount()};
}

void ZAZClientView::runSearchDialog(const vordel::DvrTime& first, const vordel::DvrTime& last)
{
    // Only one search dialog at a time, and only when there is an event store.
    if (m_searchDialog || !m_events)
        return;
    // The host may close the view while the dialog's loop runs: after exec()
    // only the guarded pointer is used (it is null when the view took the
    // dialog with it).
    QPointer<SetupSearch> dialog = new SetupSearch(this, *this, *m_events, first, last);
    m_searchDialog = dialog;
    dialog->exec();
    // When the dialog is already gone the guarded pointer is null and this delete does nothing.
    delete dialog.data();
}

platform::Window* ZAZClientView::searchDialogWindow()
{
    // Null unless a search dialog is open.
    return m_searchDialog ? &m_searchDialog->messageWindow() : nullptr;
}

bool ZAZClientView::searchLoggedIn() const
{
    return m_session && m_session->state() == SessionState::LoggedIn;
}

bool ZAZClientView::sendEventListRequest(int year, int month)
{
    return m_session && m_session->sendEventListRequest(year, month);
}

bool ZAZClientView::sendRecordListRequest()
{
    return m_session && m_session->sendRecordListRequest();
}

bool ZAZClientView::sendPlayFromTime(const vordel::DvrTime& time)
{
    return m_session && m_session->sendPlayFromTime(time);
}

void ZAZClientView::addStatusText(std::string_view text)
{
    if (m_session)
        m_session->showStatus(text);
}

TimeManager ZAZClientView::timeRules() const
{
    return m_session ? m_session->timeRules() : TimeManager{};
}

void ZAZClientView::pinPanels()
{
    if (m_keyPanel)
        m_keyPanel->pin();
    if (m_playbackPanel)
        m_playbackPanel->pin();
}

// ---------------------------------------------------------------- what the panels read and ask

bool ZAZClientView::sendKey(std::uint16_t code)
{
    return m_session && m_session->sendKey(code);
}

std::uint32_t ZAZClientView::channelCount() const
{
    // Sixteen channels are assumed before the session exists.
    return m_session ? m_session->channelCount() : 16;
}

FrameStatusBlock ZAZClientView::latestStatus() const
{
    return m_session ? m_session->latestStatus() : FrameStatusBlock{};
}

int ZAZClientView::currentMode() const
{
    // -1 when there is no session.
    return m_session ? m_session->lastMode() : -1;
}

bool ZAZClientView::displayEnabled() const
{
    return m_session && m_session->displayEnabled();
}

void ZAZClientView::setDisplayEnabled(bool enabled)
{
    if (m_session)
        m_session->setDisplayEnabled(enabled);
}

void ZAZClientView::switchKeyPanelButtonOff()
{
    setButtonOn(button::KeyPanel, false);
}

void ZAZClientView::postPlayState(std::uint32_t state)
{
    m_window->post(vordel::msg::UM_PLAY_STATE, state);
}

std::uint8_t ZAZClientView::recorderType() const
{
    return m_session ? m_session->recorderType() : 0;
}

void ZAZClientView::showWaitingDialog(const std::string& text)
{
    if (!m_waiting)
        m_waiting = new DLG_Waiting(this);
    m_waiting->setText(fromMultibyte(text));
    m_waiting->showCentred();
}

void ZAZClientView::destroyWaitingDialog()
{
    delete m_waiting.data();
}

bool ZAZClientView::waitingDialogVisible() const
{
    return m_waiting && m_waiting->isVisible();
}

QString ZAZClientView::waitingDialogText() const
{
    return m_waiting ? m_waiting->text() : QString();
}

void ZAZClientView::closeHost()
{
    // Nothing happens when no close target is set.
    if (m_closeTarget)
        m_closeTarget->send(msg::WM_CLOSE_HOST);
}

// ---------------------------------------------------------------- messages and drawing

platform::Window& ZAZClientView::messageWindow()
{
    return *m_window;
}

platform::Rect ZAZClientView::layoutRect(std::uint32_t id) const
{
    platform::Rect rect;
    BLDAPI_GetResourceRect(id, &rect);
    return rect;
}

int ZAZClientView::connectionState() const
{
    // Returns 1 when logged in, 0 while an attempt is under way (a session exists and the connect
    // button is disabled), and 2 otherwise, including before initialUpdate.
    if (m_session && m_session->state() == SessionState::LoggedIn)
        return 1;
    // The connect key is off from an accepted attempt until it fails or the
    // session ends; the session state alone stays "connecting" after a failure.
    const ImageButton* connect = button(button::Connect);
    return m_session && connect && !connect->enabled() ? 0 : 2;
}

qulonglong ZAZClientView::framesShown() const
{
    return m_media ? m_media->framesShown() : 0;
}

platform::LResult ZAZClientView::onMessage(const platform::Message& message)
{
    if (m_session) {
        // The session claims a message by returning a result; an empty optional passes it on.
        if (const auto result = m_session->handleMessage(message))
            return *result;
    }
    // A timer id the video area owns stops here.
    if (message.id == msg::WM_TIMER && m_videoArea && m_videoArea->timer(static_cast<std::uint32_t>(message.wParam)))
        return 0;
    // Any other message is offered to the buttons; each rectangle they redraw in the back buffer
    // is converted and repainted.
    handleButtonDrawing(message, m_buttons, m_back.bitmap(),
                        [this](const platform::Rect& rect) { onButtonDrawn(rect); });
    return 0;
}

void ZAZClientView::onButtonDrawn(const platform::Rect& rect)
{
    // sync returns the rectangle clipped to the buffer, so only that part is repainted.
    update(m_back.sync(rect));
}

void ZAZClientView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Each rectangle of the damaged region is copied from the screen image at the same place.
    for (const QRect& area : event->region())
        m_back.paint(painter, area);
}

void ZAZClientView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A right click is only a corner click for the session; the buttons react to the left button
    // alone.
    if (event->button() == Qt::RightButton) {
        if (m_session)
            m_session->cornerClick(ViewerSession::MouseButton::Right, at.x(), at.y());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_session)
        m_session->cornerClick(ViewerSession::MouseButton::Left, at.x(), at.y());
    // Qt keeps the pointer grabbed by this widget until the button is released.
    for (const auto& target : m_buttons)
        target->pointerDown(at.x(), at.y(), false, &m_back.bitmap());
}

void ZAZClientView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (const auto& target : m_buttons)
        target->pointerUp(at.x(), at.y(), false, &m_back.bitmap());
}

void ZAZClientView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // On every move the buttons get the pointer position and whether the left button is released.
    const bool leftButtonUp = !(event->buttons() & Qt::LeftButton);
    for (const auto& target : m_buttons)
        target->pointerMove(at.x(), at.y(), leftButtonUp, &m_back.bitmap());
}

void ZAZClientView::keyPressEvent(QKeyEvent* event)
{
    // The hidden key mode first, then the video's keys.
    if (routeKey(event) || (m_videoArea && m_videoArea->keyEvent(event, true)))
        return;
    QWidget::keyPressEvent(event);
}

void ZAZClientView::keyReleaseEvent(QKeyEvent* event)
{
    if (m_videoArea && m_videoArea->keyEvent(event, false))
        return;
    QWidget::keyReleaseEvent(event);
}

void ZAZClientView::focusOutEvent(QFocusEvent* event)
{
    if (m_videoArea)
        m_videoArea->focusLost();
    QWidget::focusOutEvent(event);
}

bool ZAZClientView::eventFilter(QObject* watched, QEvent* event)
{
    // Keys typed into the view's fields reach the hidden key mode first.
    if (event->type() == QEvent::KeyPress && routeKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ZAZClientView::routeKey(QKeyEvent* event)
{
    const QString text = event->text();
    // Only a single ASCII character goes to the session: 'a' is passed, while arrow keys, which
    // give no text, and accented letters are not.
    if (!m_session || text.size() != 1 || text.at(0).unicode() > 0x7F)
        return false;
    // A true result consumes the key, so neither the field nor the video sees it.
    return m_session->keyPressed(static_cast<char>(text.at(0).unicode()));
}

bool ZAZClientView::onGuiThread() const
{
    return QThread::currentThread() == thread();
}

void ZAZClientView::applyFromAnyThread(std::function<void()> change)
{
    // On the GUI thread the change runs at once and is never discarded.
    if (onGuiThread()) {
        change();
        return;
    }
    // The epoch at posting time travels with the change; if discardWorkerChanges raises it from 3
    // to 4 before delivery, the queued change carrying 3 is skipped.
    const std::uint64_t epoch = m_workerEpoch.load();
    QMetaObject::invokeMethod(
        this,
        [this, epoch, change = std::move(change)] {
            if (m_workerEpoch.load() == epoch)
                change();
        },
        Qt::QueuedConnection);
}

void ZAZClientView::discardWorkerChanges()
{
    ++m_workerEpoch;
}

void ZAZClientView::onStatusAppended(const std::string& text)
{
    const QString line = fromMultibyte(text);
    // The text is converted on the calling thread and the list is changed on the GUI thread.
    toStatusList([line](CToolTipListBox& list) { list.appendItem(line); });
}

void ZAZClientView::onPassingLine(const std::optional<std::string>& text)
{
    // An empty optional clears the passing line by setting an empty string.
    const QString line = text ? fromMultibyte(*text) : QString();
    toStatusList([line](CToolTipListBox& list) { list.setPassingItem(line); });
}

void ZAZClientView::toStatusList(std::function<void(CToolTipListBox&)> change)
{
    // The change is called directly on the GUI thread, which keeps lines in order, and queued from
    // any other thread.
    QMetaObject::invokeMethod(
        this,
        [this, change = std::move(change)] {
            // Before layoutWidgets creates the list, the change is dropped.
            if (m_statusList)
                change(*m_statusList);
        },
        onGuiThread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

} // namespace viewer
