#pragma once

#include "common/ControlIds.h"

#include "platform/Window.h"
#include "platform/embedding/QtEmbeddedControl.h"
#include "remotesetup/window/CRemoteMSetupDlg.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class QtWindow;
}

namespace vordel::remotesetup {

// The remote setup control: four connection properties (the port a 32-bit
// number), SetAddr, their persistence and the close request to the host, and
// the one setup window that does the work. The object exists before its
// window (a host may load or set the properties first); create() makes both.
class CVordel_RemoteSetupCtrl final : public platform::embedding::EmbeddedControl {
public:
    static constexpr const char* kClassId = vordel::controls::kRemoteSetupClassId.data();
    static constexpr const char* kProgId = vordel::controls::kRemoteSetupProgId.data();

    CVordel_RemoteSetupCtrl();
    // Destroys the setup window (its session ends, its libraries are released).
    ~CVordel_RemoteSetupCtrl() override;
    CVordel_RemoteSetupCtrl(const CVordel_RemoteSetupCtrl&) = delete;
    CVordel_RemoteSetupCtrl& operator=(const CVordel_RemoteSetupCtrl&) = delete;

    // Window creation: the control window (1014 x 510, white), the setup
    // window over it, the properties copied into its fields, then SetAddr.
    // False when the control already has its window.
    bool create(QWidget* parent, platform::embedding::ControlSite* site, SetupWindowOptions options = {});

    const std::u16string& address() const { return m_address; }
    std::uint32_t portNumber() const { return m_port; }
    const std::u16string& portText() const { return m_portText; }
    const std::u16string& user() const { return m_user; }
    const std::u16string& password() const { return m_password; }
    // Set by every property change (the host saves a modified control).
    bool modified() const { return m_modified; }

    // SetAddr: MANUAL and the connection panel filled again. Always true.
    bool setAddr();

    // The setup window; null before create().
    CRemoteMSetupDlg* setupWindow() const { return m_setup.data(); }

    // EmbeddedControl
    QWidget* widget() override { return m_widget; }
    // PortNumber takes a number, or a text holding one (as a dispatch call converts it).
    bool setProperty(int dispId, const platform::embedding::DispValue& value) override;
    platform::embedding::DispValue property(int dispId) const override;
    platform::embedding::DispValue invoke(int dispId) override;
    void exchangeProperties(platform::embedding::PropertyBag& bag, bool loading) override;

private:
    platform::LResult onMessage(const platform::Message& message);
    void copyAddress();
    void copyPort();
    void copyUser();
    void copyPassword();

    std::u16string m_address;
    std::uint32_t m_port = 0;
    std::u16string m_portText;  // persisted as "sPortNum"; used only at window creation
    std::u16string m_user;
    std::u16string m_password;
    bool m_modified = false;

    platform::embedding::ControlSite* m_site = nullptr;
    QPointer<QWidget> m_widget;                    // the control window (child of the host)
    QPointer<CRemoteMSetupDlg> m_setup;            // child of m_widget
    std::unique_ptr<platform::QtWindow> m_window;  // the control window's message window
};

} // namespace vordel::remotesetup
