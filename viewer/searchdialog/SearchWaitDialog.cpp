/*
 * A modal wait dialog that shows a centred text while a list is awaited. run starts the nested
 * loop only once at a time, and end leaves it only while it runs, so an early or repeated end is
 * harmless. Escape is swallowed, so the loop ends only through end() or the close box.
 */
#include "viewer/searchdialog/SearchWaitDialog.h"

#include "viewer/look/SkinLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace viewer {

SearchWaitDialog::SearchWaitDialog(QWidget* owner)
    : QDialog(owner)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("waitDialog"));
    applySkinLook(this);
    m_text->setObjectName(QStringLiteral("waitText"));
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    setModal(true);
}

void SearchWaitDialog::setText(const QString& text)
{
    m_text->setText(text);
}

QString SearchWaitDialog::text() const
{
    return m_text->text();
}

void SearchWaitDialog::run()
{
    if (m_running)
        return;
    // The flag blocks a second nested exec and tells end() whether a modal loop is there to
    // finish.
    m_running = true;
    exec();
    m_running = false;
}

void SearchWaitDialog::end()
{
    if (m_running)
        done(QDialog::Accepted);
}

void SearchWaitDialog::keyPressEvent(QKeyEvent* event)
{
    // Only the close box ends the wait; Escape does not.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace viewer
