#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace viewer {

// The read and write buttons at the foot of a setup page, right-aligned in
// one row. Neither is a default button: Enter never presses them.
struct ReadWriteButtons {
    QPushButton* read = nullptr;
    QPushButton* write = nullptr;
    QHBoxLayout* row = nullptr;
};

// Makes the two buttons on `page` with their captions and object names.
ReadWriteButtons makeReadWriteButtons(QWidget* page, const QString& readText, const QString& writeText,
                                      const QString& readName, const QString& writeName);

} // namespace viewer
