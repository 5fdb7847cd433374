/*
 * Shows the modal player choice as a frameless skinned dialog whose three buttons each end it with
 * their own result code. choose() runs it and maps that code to High, Low or Exit through
 * choiceOf. reject() is overridden so that closing it any other way ends with the exit code.
 * Rejected would read as Low. The skin background becomes both the painted picture and the window
 * mask.
 */
#include "launcher/ui/CSubPlayerSelect.h"

#include "launcher/core/LauncherSkin.h"
#include "launcher/ui/CBmpButton.h"
#include "launcher/ui/KeySwallower.h"
#include "launcher/ui/SkinPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace vordel::launcher {
namespace {

constexpr std::uint16_t kSkinBackground = 64;
// Kept apart from Accepted (1) and Rejected (0), so choiceOf reaches its default branch for it.
constexpr int kExitResult = -1;

struct ChoiceButton {
    int id;
    const char* text;
    std::uint16_t skinNumber;
    int result;
};
// Each row gives a button's id, its label, the skin number used for both its pictures and its
// rectangle, and the code its click ends the dialog with. For example, LOW PERFORMANCE ends with
// Rejected, which choiceOf turns into PlayerChoice::Low.
constexpr ChoiceButton kChoiceButtons[] = {
    {CSubPlayerSelect::kHighId, "HIGH PERFORMANCE", 65, QDialog::Accepted},
    {CSubPlayerSelect::kLowId, "LOW PERFORMANCE", 66, QDialog::Rejected},
    {CSubPlayerSelect::kExitId, "EXIT", 67, kExitResult},
};

} // namespace

CSubPlayerSelect::CSubPlayerSelect(const LauncherSkin& skin, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CSubPlayerSelect"));
    setWindowTitle(QStringLiteral("PLAYER SELECT"));
    new KeySwallower(this, KeySwallower::Space::Swallow);
    const SkinBackground background = skinBackground(kSkinBackground);
    m_background = background.picture;
    m_backgroundRect = skinRect(skin, kSkinBackground);
    // With no skin bitmap the window falls back to 300 by 100 pixels, so the buttons still have
    // room.
    setFixedSize(m_background.isNull() ? QSize(300, 100) : m_background.size());
    // Only a non-empty shape cuts the window; otherwise it stays rectangular.
    if (!background.shape.isEmpty())
        setMask(background.shape);
    for (const ChoiceButton& choice : kChoiceButtons) {
        auto* button = new CBmpButton(choice.id, this);
        button->setText(QString::fromLatin1(choice.text));
        button->setSkinBitmaps(skinButtonPictures(choice.skinNumber));
        button->setGeometry(skinRect(skin, choice.skinNumber));
        button->show();
        // The code is copied out of the row so that the lambda captures a value of its own.
        const int result = choice.result;
        connect(button, &CBmpButton::clicked, this, [this, result] { done(result); });
    }
    // Centres on the parent's screen, or on the primary screen when there is no parent; with
    // neither, the window stays where it is.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

CBmpButton* CSubPlayerSelect::button(int id) const
{
    // Looks the button up by the object name Button<id>, for example "Button2010" for EXIT, and
    // returns null when no child has that name.
    return findChild<CBmpButton*>(QStringLiteral("Button%1").arg(id));
}

PlayerChoice CSubPlayerSelect::choiceOf(int result)
{
    // A code of -1, or any code other than Accepted and Rejected, means Exit.
    switch (result) {
    case QDialog::Accepted: return PlayerChoice::High;
    case QDialog::Rejected: return PlayerChoice::Low;
    default: return PlayerChoice::Exit;
    }
}

PlayerChoice CSubPlayerSelect::choose()
{
    return choiceOf(exec());
}

void CSubPlayerSelect::reject()
{
    done(kExitResult);  // closed another way: EXIT, never LOW PERFORMANCE
}

void CSubPlayerSelect::paintEvent(QPaintEvent*)
{
    // With no background picture nothing is painted.
    if (!m_background.isNull())
        QPainter(this).drawPixmap(m_backgroundRect.topLeft(), m_background);
}

} // namespace vordel::launcher
