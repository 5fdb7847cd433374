#pragma once

#include <QObject>
#include <QString>

namespace zazviewer {

// One smoke run of the host: started once, it ends by emitting finished()
// with 0 (the screenshot was saved) or non-zero, and says why in message().
class SmokeRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;

    virtual void start() = 0;
    int exitCode() const { return m_exitCode; }
    const QString& message() const { return m_message; }

signals:
    void finished(int exitCode);

protected:
    // Records the outcome and emits finished().
    void finish(int code, const QString& message);

private:
    int m_exitCode = -1;
    QString m_message;
};

} // namespace zazviewer
