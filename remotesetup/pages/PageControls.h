#pragma once

#include "remotesetup/pages/SetupSkin.h"

#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

// Controls of the configuration pages, named by their dialog numbers
// ("Label3081", "CameraList3125", ...) and placed at their fixed spots.
namespace vordel::remotesetup::pagecontrols {

// Rows of the per-camera pages: a label column and a control column.
inline constexpr int kLabelX = 40;
inline constexpr int kControlX = 260;
inline constexpr int kRowHeight = 26;

QLabel* label(QWidget* page, int id, const QRect& place);
QComboBox* list(QWidget* page, const QString& name, int id, const QRect& place);
QCheckBox* checkBox(QWidget* page, const QString& name, int id, const QRect& place);
// Fills a page's camera list: "CAMERA 1" .. "CAMERA n".
void fillCameraList(QComboBox* list, const SetupSkin& skin, int cameras);

} // namespace vordel::remotesetup::pagecontrols
