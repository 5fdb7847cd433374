#pragma once

#include <QDialog>

class QLabel;

namespace viewer {

// The search dialog's own waiting dialog (text control 260): run modally while
// a list is awaited; the list's message ends it, or the operator closes it.
class SearchWaitDialog final : public QDialog {
    Q_OBJECT
public:
    explicit SearchWaitDialog(QWidget* owner);

    void setText(const QString& text);
    QString text() const;
    // Runs the nested modal loop until end() or the close box.
    void run();
    // Ends the modal loop when it is running; otherwise does nothing.
    void end();
    bool running() const { return m_running; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_text;
    bool m_running = false;
};

} // namespace viewer
