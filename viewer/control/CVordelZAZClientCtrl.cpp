/*
 * Embeds the viewer as a hosted control. Four connection strings live in the object before any
 * window exists; they arrive through setProperty or the property bag and reach the view's fields
 * through setAddr. create loads the skin pack, sizes a control widget from a rectangle the pack
 * reports, wraps the widget in a message window routed to onMessage, builds the view, and installs
 * the pin filter on the top-level window. A close message drops the view pointer and posts a close
 * request to the host site.
 */
#include "viewer/control/CVordelZAZClientCtrl.h"

#include "common/Messages.h"
#include "linkapi/BLDAPI.h"
#include "platform/embedding/QtControlWindow.h"
#include "platform/qt/QtWindow.h"
#include "viewer/control/PanelPinFilter.h"
#include "viewer/control/ZAZClientView.h"

#include <QMessageBox>

namespace viewer {
namespace {

namespace embedding = platform::embedding;
namespace msg = vordel::msg;

// Persistence names of properties 1 to 4.
constexpr const char* kPersistNames[] = {"sURLorIP", "sPortNum", "sUserID", "sUserPWD"};

} // namespace

CVordelZAZClientCtrl::CVordelZAZClientCtrl() = default;

CVordelZAZClientCtrl::~CVordelZAZClientCtrl()
{
    // The filter is removed while m_widget can still name its window; the QPointer reads null if
    // the widget is already gone.
    if (m_pinFilter && m_widget)
        m_widget->window()->removeEventFilter(m_pinFilter.get());
    m_pinFilter.reset();
    // If the widget was destroyed elsewhere, data() is null and this delete does nothing.
    delete m_widget.data();  // the view goes with it (its teardown releases the libraries)
    m_window.reset();
}

ZAZClientView* CVordelZAZClientCtrl::view() const
{
    return m_view.data();
}

QString CVordelZAZClientCtrl::resourceErrorText(std::uint32_t code)
{
    return QStringLiteral("Resource Load ERROR : %1").arg(code);
}

bool CVordelZAZClientCtrl::create(QWidget* parent, embedding::ControlSite* site, std::string* error)
{
    // A second call returns false and leaves the existing window and view in place.
    if (m_widget)
        return false;
    // Any nonzero code means failure, and the code is quoted in the message: 5 gives "Resource
    // Load ERROR : 5".
    const std::uint32_t code = BLDAPI_Initialize(u"ResQM.dll", 1);
    if (code != 0) {
        const QString text = resourceErrorText(code);
        // Modeless, so that a failed creation returns at once; the box stays for the operator.
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("VordelZAZClient"), text, QMessageBox::Ok);
        // No pointer to the box is kept, so it deletes itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("ResourceLoadError"));
        box->show();
        if (error)
            *error = text.toStdString();
        return false;
    }

    // Only right and bottom are used, as width and height, so the rectangle is taken to start at
    // the origin.
    platform::Rect size;
    BLDAPI_GetResourceRect(10001, &size);
    m_site = site;
    m_widget = new embedding::QtControlWindow(QStringLiteral("VordelZAZClientCtrl"), parent);
    m_widget->resize(size.right, size.bottom);
    m_window = std::make_unique<platform::QtWindow>(m_widget);
    m_window->setHandler([this](const platform::Message& message) { return onMessage(message); });

    auto* view = new ZAZClientView(m_widget);
    // The view is 4 px larger each way than the control: a 640 x 480 rectangle gives a 644 x 484
    // view.
    view->setGeometry(0, 0, size.right + 4, size.bottom + 4);
    m_view = view;
    // The message window already exists at this point, so the view's close message has somewhere
    // to go.
    view->setCloseTarget(m_window.get());
    view->initialUpdate();
    view->loadSettings();
    // This runs after loadSettings, so when address, port and user are all set, these properties
    // are what the fields show last.
    setAddr();
    view->show();

    m_pinFilter = std::make_unique<PanelPinFilter>(view);
    m_widget->window()->installEventFilter(m_pinFilter.get());
    m_widget->show();
    return true;
}

bool CVordelZAZClientCtrl::setAddr()
{
    // The password may be empty. Before create, or after the close request, m_view is null and
    // this still returns true.
    if (m_address.empty() || m_port.empty() || m_user.empty())
        return false;
    if (m_view) {
        m_view->setFieldText(ViewField::Address, m_address);
        m_view->setFieldText(ViewField::Port, m_port);
        m_view->setFieldText(ViewField::User, m_user);
        m_view->setFieldText(ViewField::Password, m_password);
    }
    return true;
}

void CVordelZAZClientCtrl::aboutBox()
{
    QMessageBox::about(m_widget, QStringLiteral("About VordelZAZClient"),
                       QStringLiteral("VordelZAZClient ActiveX Control, Version 1.0"));
}

bool CVordelZAZClientCtrl::setProperty(int dispId, const embedding::DispValue& value)
{
    // Only string values are taken; any other alternative returns false with nothing stored.
    const auto* text = std::get_if<std::u16string>(&value);
    if (!text)
        return false;
    switch (dispId) {
    case embedding::kDispUrlOrIp: m_address = *text; return true;
    case embedding::kDispPortNumber: m_port = *text; return true;
    case embedding::kDispUserId: m_user = *text; return true;
    case embedding::kDispUserPwd: m_password = *text; return true;
    default: return false;
    }
}

embedding::DispValue CVordelZAZClientCtrl::property(int dispId) const
{
    switch (dispId) {
    case embedding::kDispUrlOrIp: return m_address;
    case embedding::kDispPortNumber: return m_port;
    case embedding::kDispUserId: return m_user;
    case embedding::kDispUserPwd: return m_password;
    // Unknown ids yield an empty DispValue.
    default: return {};
    }
}

embedding::DispValue CVordelZAZClientCtrl::invoke(int dispId)
{
    switch (dispId) {
    // setAddr's bool becomes the call's result, so a host can see when the fields were left
    // untouched.
    case embedding::kDispSetAddr: return setAddr();
    case embedding::kDispAboutBox: aboutBox(); return true;
    default: return {};
    }
}

void CVordelZAZClientCtrl::exchangeProperties(embedding::PropertyBag& bag, bool loading)
{
    // The order here must match kPersistNames, because index i pairs each field with its
    // persistence name.
    std::u16string* fields[] = {&m_address, &m_port, &m_user, &m_password};
    for (std::size_t i = 0; i < 4; ++i) {
        if (loading) {
            // A name missing from the bag keeps the field's current value.
            if (const auto it = bag.find(kPersistNames[i]); it != bag.end())
                *fields[i] = it->second;
        } else {
            bag[kPersistNames[i]] = *fields[i];
        }
    }
}

platform::LResult CVordelZAZClientCtrl::onMessage(const platform::Message& message)
{
    // Every other message is left alone and answered with 0.
    if (message.id != msg::WM_CLOSE_HOST)
        return 0;
    // The control forgets its view and tells the host later, so the host may
    // destroy the control without being inside one of its calls.
    m_view = nullptr;
    embedding::postCloseRequest(m_window.get(), m_site);
    return 1;
}

} // namespace viewer
