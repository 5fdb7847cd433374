/*
 * An event filter that the window owns, which swallows key presses of Return, Enter, Escape and,
 * when asked to, Space, before the window or its buttons act on them. ShortcutOverride events are
 * checked the same way but always passed on.
 */
#include "launcher/ui/KeySwallower.h"

#include <QKeyEvent>
#include <QWidget>

namespace vordel::launcher {

KeySwallower::KeySwallower(QWidget* window, Space space) : QObject(window), m_space(space)
{
    window->installEventFilter(this);
}

bool KeySwallower::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool swallowed = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
                           || (key == Qt::Key_Space && m_space == Space::Swallow);
    // Only KeyPress is consumed; for ShortcutOverride and any other event the default filter
    // decides.
    if (swallowed && event->type() == QEvent::KeyPress) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vordel::launcher
