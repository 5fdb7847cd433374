/*
 * An event filter that, on each Move or Resize it sees, re-pins the view's panels when the view
 * and its session exist and the recorder is of type 3, counting each pin.
 */
#include "viewer/control/PanelPinFilter.h"

#include "viewer/control/ZAZClientView.h"
#include "viewer/session/ViewerSession.h"

#include <QEvent>

namespace viewer {

PanelPinFilter::PanelPinFilter(ZAZClientView* view) : m_view(view) {}

bool PanelPinFilter::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_view && m_view->session()
        && m_view->session()->recorderType() == kPinnedRecorderType) {
        m_view->pinPanels();
        ++m_pins;
    }
    // The event is never consumed, so the watched window still gets it.
    return QObject::eventFilter(watched, event);
}

} // namespace viewer
