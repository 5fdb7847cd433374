#pragma once

#include "platform/InstanceLock.h"

#include <QString>

#include <string_view>

class QMessageBox;
class QWidget;

namespace vordel::launcher {

// The named lock that refuses a second launcher, held for the life of the process.
inline constexpr std::string_view kInstanceLockName = "TAVIK Vordel";
// What a second start says before it ends.
inline constexpr std::string_view kDoubleExecutionText = "Sorry!\r\nDouble Execution is not allowed.";

// True when another launcher holds the lock, so this one must end. A lock
// that cannot be taken at all does not stop the program.
bool anotherLauncherRuns(const platform::InstanceLock& lock);

// The box a refused second start shows: the message, captioned with the
// program's name, one OK button.
void prepareRefusalBox(QMessageBox& box, const QString& programName);

} // namespace vordel::launcher
