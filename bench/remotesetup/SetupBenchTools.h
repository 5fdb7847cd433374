#pragma once

#include "remotesetup/window/CRemoteMSetupDlg.h"

#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <vector>

// What the setup window benchmarks share.
namespace vordel::remotesetup::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Window options with the defaults file in `folder` and no traces.
inline SetupWindowOptions quietWindowOptions(const QTemporaryDir& folder)
{
    SetupWindowOptions options;
    options.defaults = SetupDefaultsFile(std::filesystem::path(folder.path().toStdString()) / "defaults.inf");
    options.trace = [](std::string_view) {};
    return options;
}

// The connection panel filled for the simulator's administrator on loopback.
inline void fillConnectionPanel(CRemoteMSetupDlg& window, std::uint16_t port)
{
    window.findChild<QLineEdit*>(QStringLiteral("Address218"))->setText(QStringLiteral("127.0.0.1"));
    window.findChild<QLineEdit*>(QStringLiteral("Port219"))->setText(QString::number(port));
    window.findChild<QLineEdit*>(QStringLiteral("User220"))->setText(QStringLiteral("admin"));
    window.findChild<QLineEdit*>(QStringLiteral("Password221"))->setText(QStringLiteral("1234"));
}

} // namespace vordel::remotesetup::bench
