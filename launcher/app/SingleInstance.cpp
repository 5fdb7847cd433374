/*
 * Decides from the instance lock's state whether a second launcher must stop. It also fills the
 * warning box that tells the operator so: a named object, the program's name as the title, the
 * fixed message with its line break adapted, and one OK button.
 */
#include "launcher/app/SingleInstance.h"

#include <QMessageBox>

namespace vordel::launcher {

bool anotherLauncherRuns(const platform::InstanceLock& lock)
{
    return lock.state() == platform::InstanceLock::State::HeldByAnother;
}

void prepareRefusalBox(QMessageBox& box, const QString& programName)
{
    box.setObjectName(QStringLiteral("DoubleExecution"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(programName);
    // The message's CR LF is one line break on this platform.
    box.setText(QString::fromLatin1(kDoubleExecutionText.data(), static_cast<qsizetype>(kDoubleExecutionText.size()))
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setStandardButtons(QMessageBox::Ok);
}

} // namespace vordel::launcher
