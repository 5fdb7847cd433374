#pragma once

#include "remotesetup/pages/SetupSkin.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;

// Controls of the configuration pages, named by their dialog numbers
// ("Label3081", "CameraList3125", ...) and placed at their fixed spots.
namespace vordel::remotesetup::pagecontrols {

// Rows of the per-camera pages: a label column and a control column, a row
// every 60 pixels.
inline constexpr int kLabelX = 40;
inline constexpr int kControlX = 260;
inline constexpr int kRowHeight = 26;
inline constexpr int kFirstRowY = 50;
inline constexpr int kRowStep = 60;

inline constexpr QRect labelRow(int row, int width = 200)
{
    return {kLabelX, kFirstRowY + row * kRowStep, width, kRowHeight};
}
inline constexpr QRect controlRow(int row, int width, int x = kControlX)
{
    return {x, kFirstRowY + row * kRowStep, width, kRowHeight};
}

// A control of class `Control`, made with `args` and the page as its parent,
// named `name` + `id` ("Edit3149") and put at `place`.
template <class Control, class... Args>
Control* placed(QWidget* page, const QString& name, int id, const QRect& place, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., page);
    control->setObjectName(name + QString::number(id));
    control->setGeometry(place);
    return control;
}

// A caption "Label<id>"; its text may come later (showValues()).
QLabel* label(QWidget* page, int id, const QRect& place, const QString& text = {});
QComboBox* list(QWidget* page, const QString& name, int id, const QRect& place);
QCheckBox* checkBox(QWidget* page, const QString& name, int id, const QRect& place);
// Fills a page's camera list: "CAMERA 1" .. "CAMERA n".
void fillCameraList(QComboBox* list, const SetupSkin& skin, int cameras);

} // namespace vordel::remotesetup::pagecontrols
