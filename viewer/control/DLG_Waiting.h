#pragma once

#include <QDialog>

class QLabel;

namespace viewer {

// The waiting dialog: a small modeless window centred over its owner that
// says the viewer waits for the recorder's reply (text control 260).
class DLG_Waiting final : public QDialog {
    Q_OBJECT
public:
    explicit DLG_Waiting(QWidget* owner);

    void setText(const QString& text);
    QString text() const;
    // Centres the dialog over the owner's window (or the screen) and shows it.
    void showCentred();

private:
    QLabel* m_text;
};

} // namespace viewer
