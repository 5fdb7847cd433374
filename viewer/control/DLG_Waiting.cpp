/*
 * Builds a frameless, modeless waiting box whose single bold plain-text label sits inside a raised
 * panel, and shows it centred over its owner's top-level window or else the primary screen.
 * setText resizes the box to its text, and showCentred sizes it again before centring so the
 * position matches the current text.
 */
#include "viewer/control/DLG_Waiting.h"

#include "viewer/look/SkinLook.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace viewer {

DLG_Waiting::DLG_Waiting(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("DLG_Waiting"));
    setModal(false);
    m_text->setObjectName(QStringLiteral("WaitingText260"));
    m_text->setAlignment(Qt::AlignCenter);
    // Plain text, so the label never reads its text as markup.
    m_text->setTextFormat(Qt::PlainText);
    QFont bold = m_text->font();
    bold.setBold(true);
    m_text->setFont(bold);
    applySkinLook(this);
    // A frameless box: a raised edge tells it from the view behind it.
    auto* edge = new QFrame(this);
    edge->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* inner = new QVBoxLayout(edge);
    inner->setContentsMargins(24, 18, 24, 18);
    inner->addWidget(m_text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edge);
}

void DLG_Waiting::setText(const QString& text)
{
    m_text->setText(text);
    adjustSize();
}

QString DLG_Waiting::text() const
{
    return m_text->text();
}

void DLG_Waiting::showCentred()
{
    adjustSize();
    QRect area;
    if (const QWidget* owner = parentWidget())
        area = QRect(owner->window()->mapToGlobal(QPoint(0, 0)), owner->window()->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With neither an owner nor a screen the area stays invalid and the dialog shows wherever it
    // already is.
    if (area.isValid()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    show();
    // raise also brings an already shown dialog back above other windows.
    raise();
}

} // namespace viewer
