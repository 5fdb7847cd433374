#pragma once

#include "common/ControlIds.h"

#include "platform/Window.h"
#include "platform/embedding/QtEmbeddedControl.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace platform {
class QtWindow;
}

namespace viewer {

class PanelPinFilter;
class ZAZClientView;

// The viewer control: four connection strings, SetAddr and AboutBox, and the
// one child view that does the work. The object exists before its window
// (a host may set the properties or load them first); create() makes the
// window and the view.
class CVordelZAZClientCtrl final : public platform::embedding::EmbeddedControl {
public:
    static constexpr const char* kClassId = vordel::controls::kViewerClassId.data();
    static constexpr const char* kProgId = vordel::controls::kViewerProgId.data();
    static constexpr const char* kSkinPackFile = "ResQM.dll";

    CVordelZAZClientCtrl();
    ~CVordelZAZClientCtrl() override;
    CVordelZAZClientCtrl(const CVordelZAZClientCtrl&) = delete;
    CVordelZAZClientCtrl& operator=(const CVordelZAZClientCtrl&) = delete;

    // Control creation: skin pack, control window of the pack's size, the view
    // as its child, close target, initial update, settings file, then the
    // properties as SetAddr applies them. False (nothing left behind) when the
    // skin pack cannot be loaded; `error` gets the message shown.
    bool create(QWidget* parent, platform::embedding::ControlSite* site, std::string* error = nullptr);

    // The four properties.
    const std::u16string& address() const { return m_address; }
    const std::u16string& port() const { return m_port; }
    const std::u16string& user() const { return m_user; }
    const std::u16string& password() const { return m_password; }

    // SetAddr: copies the properties into the fields when address, port and
    // user are all set; false (fields untouched) otherwise.
    bool setAddr();
    // AboutBox: the control's name and version 1.0 in a modal box.
    void aboutBox();

    // The view; null once the host was asked to close (or before create()).
    ZAZClientView* view() const;
    // The message shown when the skin pack cannot be loaded.
    static QString resourceErrorText(std::uint32_t code);

    // EmbeddedControl
    QWidget* widget() override { return m_widget; }
    bool setProperty(int dispId, const platform::embedding::DispValue& value) override;
    platform::embedding::DispValue property(int dispId) const override;
    platform::embedding::DispValue invoke(int dispId) override;
    void exchangeProperties(platform::embedding::PropertyBag& bag, bool loading) override;

private:
    platform::LResult onMessage(const platform::Message& message);

    std::u16string m_address;
    std::u16string m_port;
    std::u16string m_user;
    std::u16string m_password;

    platform::embedding::ControlSite* m_site = nullptr;
    QPointer<QWidget> m_widget;          // the control window (child of the host)
    QPointer<ZAZClientView> m_view;      // child of m_widget; cleared on the close request
    std::unique_ptr<platform::QtWindow> m_window;  // the control window's message window
    std::unique_ptr<PanelPinFilter> m_pinFilter;
};

} // namespace viewer
