#pragma once

#include "platform/embedding/QtEmbeddedControl.h"

#include <QWidget>

#include <memory>
#include <string>

namespace platform {
class Window;
}

namespace zazviewer {

// The message window of the viewer view inside `holder`, found through the
// property the view publishes; null when there is none.
platform::Window* findViewMessageWindow(const QWidget& holder);
// The viewer's video display inside `holder` (its DisplayLib surface); null
// when there is none.
QWidget* findDisplaySurface(const QWidget& holder);
// Sends the connect command as a host may: UM_BUTTON_CLICK 20000 posted to
// the viewer's view inside `holder`, or a click on the setup control's
// CONNECT button. False when there is neither.
bool postConnectCommand(const QWidget& holder);

// The standalone host: a plain window that holds one embedded control,
// passes it the connection properties and closes when the control asks. It
// takes the size of what the control shows (880 x 660 until a control opens).
class HostWindow final : public QWidget, public platform::embedding::ControlSite {
    Q_OBJECT
public:
    static constexpr int kWidth = 880;
    static constexpr int kHeight = 660;

    HostWindow();
    ~HostWindow() override;

    // Creates the control `classId` as this window's child. False with `error`.
    bool open(const platform::embedding::ControlRegistry& registry, const std::string& classId, std::string* error);
    platform::embedding::EmbeddedControl* control() const { return m_control.get(); }
    // Destroys the control (before the application goes).
    void closeControl();

    // The message window of the control's view, found through the property
    // the view publishes; null when the control has none.
    platform::Window* viewMessageWindow() const;
    // Sends the connect command as a host may: UM_BUTTON_CLICK 20000 posted to
    // the viewer's view, or a click queued for the button a control marks
    // with the property "vordelConnectCommand" (the setup window's CONNECT).
    bool postConnect() const;

    // ControlSite: the control asked to be closed; the window closes afterwards.
    void closeRequested() override;
    int closeRequests() const { return m_closeRequests; }

private:
    std::unique_ptr<platform::embedding::EmbeddedControl> m_control;
    int m_closeRequests = 0;
};

} // namespace zazviewer
