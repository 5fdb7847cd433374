#include "viewer/control/DLG_Waiting.h"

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
    m_text->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(m_text);
    setStyleSheet(QStringLiteral("QDialog { background: #20262e; border: 1px solid #8a9bb0; }"
                                 "QLabel { color: white; font-weight: bold; }"));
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
    if (area.isValid()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    show();
    raise();
}

} // namespace viewer
