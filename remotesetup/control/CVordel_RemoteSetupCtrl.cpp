/*
 * Implements the remote setup control: it keeps four connection properties, creates the control
 * window with its message window and the setup window over it, and copies the properties into the
 * setup window's connection fields. Property sets and gets and the SetAddr call arrive by dispatch
 * id through setProperty, property and invoke, while exchangeProperties saves or loads the four
 * texts by persistence name. Values set before create() stay in the members until create() copies
 * them into the fields; later sets are copied at once. A WM_CLOSE_HOST message on the message
 * window becomes a close request to the host site.
 */
#include "remotesetup/control/CVordel_RemoteSetupCtrl.h"

#include "remotesetup/window/ConnectionPanel.h"

#include "common/Messages.h"
#include "platform/embedding/QtControlWindow.h"
#include "platform/qt/QtWindow.h"

#include <array>
#include <charconv>
#include <string>

namespace vordel::remotesetup {
namespace {

namespace embedding = platform::embedding;

// Persistence names of properties 1 to 4, in the order they are exchanged.
constexpr std::array<const char*, 4> kPersistNames{"sURLorIP", "sPortNum", "sUserID", "sUserPWD"};

// The leading decimal number of a text, as the persisted port is read (0 when none).
std::uint32_t leadingNumber(std::u16string_view text)
{
    // Collects digits up to the first non-digit, e.g. "8080/tcp" gives "8080" and "tcp" gives
    // nothing.
    std::string digits;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            break;
        digits.push_back(static_cast<char>(unit));
    }
    std::uint32_t value = 0;
    // The result is not checked: an empty digit run or one past the 32-bit range leaves value at
    // 0, since from_chars writes nothing when it fails.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// A text that is a whole unsigned 32-bit number, nothing else.
std::optional<std::uint32_t> wholeNumber(std::u16string_view text)
{
    std::string digits;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        digits.push_back(static_cast<char>(unit));
    }
    std::uint32_t value = 0;
    // An empty text, any non-digit and a value past the 32-bit range all give nothing, e.g. "443"
    // gives 443 while "44 3" and "4294967296" give nullopt.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

CVordel_RemoteSetupCtrl::CVordel_RemoteSetupCtrl() = default;

CVordel_RemoteSetupCtrl::~CVordel_RemoteSetupCtrl()
{
    // Deleting the control window also deletes the setup window, its child; data() is null when Qt
    // already deleted it, and deleting null does nothing.
    delete m_widget.data();  // the setup window goes with it and ends its session
    m_window.reset();
}

bool CVordel_RemoteSetupCtrl::create(QWidget* parent, embedding::ControlSite* site, SetupWindowOptions options)
{
    // A second call returns false and leaves the existing windows and site as they are.
    if (m_widget)
        return false;
    m_site = site;
    m_widget = new embedding::QtControlWindow(QStringLiteral("Vordel_RemoteSetupCtrl"), parent);
    m_widget->resize(CRemoteMSetupDlg::kWidth, CRemoteMSetupDlg::kHeight);
    m_window = std::make_unique<platform::QtWindow>(m_widget);
    // The handler captures this; the message window is owned through m_window, so it is destroyed
    // with the control.
    m_window->setHandler([this](const platform::Message& message) { return onMessage(message); });

    m_setup = new CRemoteMSetupDlg(m_widget, std::move(options));
    m_setup->move(0, 0);
    // The setup window gets the message window as the target of its close requests.
    m_setup->setCloseTarget(m_window.get());

    ConnectionFields& fields = m_setup->control().fields();
    // Each text is cut to its panel limit before it reaches a field, while the member keeps the
    // full text.
    fields.address = ConnectionPanel::cut(m_address, ConnectionPanel::kAddressLimit);
    // At creation the port comes from the persisted text, not from m_port: a loaded "8080" gives
    // 8080 and an empty text gives 0.
    fields.port = static_cast<std::int32_t>(leadingNumber(m_portText));
    fields.user = ConnectionPanel::cut(m_user, ConnectionPanel::kUserLimit);
    fields.password = ConnectionPanel::cut(m_password, ConnectionPanel::kPasswordLimit);
    // Runs only after all four fields are filled, so SetAddr works with the copied values.
    setAddr();
    m_setup->show();
    m_widget->show();
    return true;
}

bool CVordel_RemoteSetupCtrl::setAddr()
{
    // Without a setup window there is nothing to fill, but the result is still true.
    if (m_setup)
        m_setup->control().setAddr();
    return true;
}

void CVordel_RemoteSetupCtrl::copyAddress()
{
    // Before create() these copies do nothing; create() copies the members itself.
    if (m_setup)
        m_setup->control().fields().address = ConnectionPanel::cut(m_address, ConnectionPanel::kAddressLimit);
}

void CVordel_RemoteSetupCtrl::copyPort()
{
    if (m_setup)
        m_setup->control().fields().port = static_cast<std::int32_t>(m_port);
}

void CVordel_RemoteSetupCtrl::copyUser()
{
    if (m_setup)
        m_setup->control().fields().user = ConnectionPanel::cut(m_user, ConnectionPanel::kUserLimit);
}

void CVordel_RemoteSetupCtrl::copyPassword()
{
    if (m_setup)
        m_setup->control().fields().password = ConnectionPanel::cut(m_password, ConnectionPanel::kPasswordLimit);
}

bool CVordel_RemoteSetupCtrl::setProperty(int dispId, const embedding::DispValue& value)
{
    // Null unless the value holds text; every property except the port needs text.
    const auto* text = std::get_if<std::u16string>(&value);
    if (dispId == embedding::kDispPortNumber) {
        std::optional<std::uint32_t> number;
        // The port takes a number as it is, or text only when the whole text is a number; anything
        // else returns false and changes nothing.
        if (const auto* given = std::get_if<std::uint32_t>(&value))
            number = *given;
        else if (text)
            number = wholeNumber(*text);
        if (!number)
            return false;
        m_port = *number;
        copyPort();
        m_modified = true;
        return true;
    }
    if (!text)
        return false;
    switch (dispId) {
    case embedding::kDispUrlOrIp:
        m_address = *text;
        copyAddress();
        break;
    case embedding::kDispUserId:
        m_user = *text;
        copyUser();
        break;
    case embedding::kDispUserPwd:
        m_password = *text;
        copyPassword();
        break;
    // An unknown id returns false and leaves the modified flag as it was.
    default: return false;
    }
    m_modified = true;
    return true;
}

embedding::DispValue CVordel_RemoteSetupCtrl::property(int dispId) const
{
    switch (dispId) {
    case embedding::kDispUrlOrIp: return m_address;
    // The port is returned as a number and the other three as text; an unknown id gives an empty
    // value.
    case embedding::kDispPortNumber: return m_port;
    case embedding::kDispUserId: return m_user;
    case embedding::kDispUserPwd: return m_password;
    default: return {};
    }
}

embedding::DispValue CVordel_RemoteSetupCtrl::invoke(int dispId)
{
    // SetAddr's true is wrapped in the returned value; any other id gives an empty value.
    if (dispId == embedding::kDispSetAddr)
        return setAddr();
    return {};
}

void CVordel_RemoteSetupCtrl::exchangeProperties(embedding::PropertyBag& bag, bool loading)
{
    // The port is exchanged as its text, m_portText, so the bag holds four texts in kPersistNames
    // order; loading neither marks the control modified nor touches an open setup window.
    const std::array<std::u16string*, 4> fields{&m_address, &m_portText, &m_user, &m_password};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!loading) {
            // Saving writes all four names and overwrites any values the bag already holds for
            // them.
            bag[kPersistNames[i]] = *fields[i];
            continue;
        }
        // A missing name leaves the property as it is.
        if (const auto it = bag.find(kPersistNames[i]); it != bag.end())
            *fields[i] = it->second;
    }
}

platform::LResult CVordel_RemoteSetupCtrl::onMessage(const platform::Message& message)
{
    // Any other message gets 0; WM_CLOSE_HOST is answered with 1 after the close request is
    // posted.
    if (message.id != msg::WM_CLOSE_HOST)
        return 0;
    embedding::postCloseRequest(m_window.get(), m_site);
    return 1;
}

} // namespace vordel::remotesetup
