/*
 * Shows operator messages as a modal warning box titled "Error" with one OK button. It also gives
 * the UTF-16 to QString conversions used for skin captions and dialog titles.
 */
#include "launcher/ui/OperatorMessages.h"

#include "launcher/core/LauncherSkin.h"

#include <QMessageBox>

namespace vordel::launcher {

void MessageBoxes::show(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("OperatorMessage"));
    box.exec();
}

QString toQString(std::u16string_view text)
{
    // Copies exactly size() UTF-16 units, so the view need not be null-terminated.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString captionText(const LauncherSkin& skin, const Caption& caption)
{
    return toQString(skin.profileString(caption.section, caption.key, caption.text));
}

QString dialogTitle(const LauncherSkin& skin, std::uint16_t number)
{
    return QStringLiteral("  ") + toQString(skin.nameString(number));
}

} // namespace vordel::launcher
