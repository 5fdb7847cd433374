#pragma once

#include "launcher/core/SiteEditRules.h"

#include <QString>

class QDialog;
class QWidget;

namespace vordel::launcher {

class LauncherSkin;

// Where the launcher's dialogs show a message to the operator: a plain box
// with one OK button, or a recorder in tests.
class OperatorMessages {
public:
    virtual ~OperatorMessages() = default;
    virtual void show(QWidget* parent, const QString& text) = 0;
};

// A message box captioned as the platform's errors are, with one OK button.
class MessageBoxes final : public OperatorMessages {
public:
    void show(QWidget* parent, const QString& text) override;
};

// A caption after the operator's "Title.ini" overrides.
QString captionText(const LauncherSkin& skin, const Caption& caption);
QString toQString(std::u16string_view text);
// Two blanks and the skin's name string `number`: the launcher's dialog titles.
QString dialogTitle(const LauncherSkin& skin, std::uint16_t number);

} // namespace vordel::launcher
