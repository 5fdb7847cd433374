#include "viewer/host/SmokeRun.h"

namespace zazviewer {

void SmokeRun::finish(int code, const QString& message)
{
    m_exitCode = code;
    m_message = message;
    emit finished(code);
}

} // namespace zazviewer
