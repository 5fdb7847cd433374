/*
 * Builds the read and write buttons as children of `page`, plus a row in which a stretch pushes
 * both buttons to the right edge. The row has no parent, so the caller must add it to a layout,
 * which then owns it.
 */
#include "viewer/setupsheet/ReadWriteButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace viewer {

ReadWriteButtons makeReadWriteButtons(QWidget* page, const QString& readText, const QString& writeText,
                                      const QString& readName, const QString& writeName)
{
    ReadWriteButtons buttons;
    buttons.read = new QPushButton(readText, page);
    buttons.read->setObjectName(readName);
    buttons.read->setAutoDefault(false);
    buttons.write = new QPushButton(writeText, page);
    buttons.write->setObjectName(writeName);
    buttons.write->setAutoDefault(false);
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.read);
    buttons.row->addWidget(buttons.write);
    return buttons;
}

} // namespace viewer
