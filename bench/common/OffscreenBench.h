#pragma once

#include "bench/common/RatioReporter.h"

#include <QApplication>

namespace vordel::bench {

// runWithRatios for benchmarks of widgets: with an application object on
// the offscreen platform (unless another one is asked for).
inline int runOffscreenWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& report)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithRatios(argc, argv, report);
}

} // namespace vordel::bench
