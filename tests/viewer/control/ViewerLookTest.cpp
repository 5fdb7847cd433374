// The viewer as the operator sees it: the status list stays readable with the
// key and playback panels open, and every text of the view and its dialogs
// keeps a contrast of at least 4.5:1 (WCAG) against its background, judged
// from the widgets' palettes.
//
// With VORDEL_LOOK_GRABS set to a folder, the tests also save what they looked
// at as PNG files there (the view with both panels, the search dialog in its
// three modes and its calendar, the setup sheet's pages, the waiting dialog).
#include "ControlTestSupport.h"

#include "common/Messages.h"
#include "viewer/control/CToolTipListBox.h"
#include "viewer/look/SkinLook.h"
#include "viewer/panels/MainKeyPanel.h"
#include "viewer/panels/SetupPlay.h"
#include "viewer/searchdialog/SearchWaitDialog.h"
#include "viewer/searchdialog/SetupSearch.h"
#include "viewer/searchwidgets/CStaticCalendar.h"
#include "viewer/setupsheet/Setup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <functional>

namespace viewer::test {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kMinimumContrast = 4.5;

QString nameOf(const QWidget* widget)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// Widgets that paint a background of their own that no palette role holds:
// the skin pictures of the view, the search dialog and the panels, and the
// tab pane (a shade the style derives). A text widget on them must fill its
// own background, or its contrast depends on that picture.
bool paintsOwnPicture(const QWidget* widget)
{
    return widget->inherits("viewer::ZAZClientView") || widget->inherits("viewer::SetupSearch")
           || widget->inherits("viewer::SkinPanel") || qobject_cast<const QTabWidget*>(widget);
}

// Widgets that paint their own background from their palette.
bool fillsItsBackground(const QWidget* widget)
{
    if (widget->autoFillBackground() || widget->isWindow())
        return true;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->hasFrame();
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return !button->isFlat();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
           || qobject_cast<const QTabBar*>(widget);
}

struct RolePair {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

// The palette colours a widget's texts are drawn in and on, as the style draws them.
std::vector<RolePair> textRoles(const QWidget* widget)
{
    if (qobject_cast<const QHeaderView*>(widget) || qobject_cast<const QPushButton*>(widget)
        || qobject_cast<const QComboBox*>(widget))
        return {{QPalette::ButtonText, QPalette::Button}};
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        std::vector<RolePair> roles{{QPalette::Text, QPalette::Base}, {QPalette::HighlightedText, QPalette::Highlight}};
        if (view->alternatingRowColors())
            roles.push_back({QPalette::Text, QPalette::AlternateBase});
        return roles;
    }
    if (qobject_cast<const QLineEdit*>(widget))
        return {{QPalette::Text, QPalette::Base}, {QPalette::HighlightedText, QPalette::Highlight}};
    if (qobject_cast<const QTabBar*>(widget))
        return {{QPalette::WindowText, QPalette::Window}, {QPalette::WindowText, QPalette::Button}};
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QCheckBox*>(widget)
        || qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QGroupBox*>(widget))
        return {{widget->foregroundRole(), widget->backgroundRole()}};
    return {};
}

// Every text of `widgets` whose contrast is below the minimum, described.
QStringList lowContrastTexts(const QList<QWidget*>& widgets)
{
    QStringList faults;
    for (const QWidget* widget : widgets) {
        if (const auto* calendar = qobject_cast<const CStaticCalendar*>(widget)) {
            for (const QColor& ink : calendar->textColours()) {
                const double ratio = contrast(ink, CStaticCalendar::backgroundColour());
                if (ratio < kMinimumContrast)
                    faults << QStringLiteral("%1: ink %2 %3:1").arg(nameOf(widget), ink.name()).arg(ratio, 0, 'f', 2);
            }
            continue;
        }
        const std::vector<RolePair> roles = textRoles(widget);
        if (roles.empty())
            continue;
        // A transparent text widget shows the background of the first widget
        // behind it that fills one.
        const QWidget* behind = widget;
        while (!fillsItsBackground(behind) && !paintsOwnPicture(behind))
            behind = behind->parentWidget();
        if (behind != widget && paintsOwnPicture(behind)) {
            faults << QStringLiteral("%1: text straight on the picture of %2").arg(nameOf(widget), nameOf(behind));
            continue;
        }
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const RolePair& pair : roles) {
                const QPalette::ColorRole backgroundRole =
                    behind == widget ? pair.background : behind->backgroundRole();
                const QColor ink = widget->palette().color(group, pair.text);
                const QColor ground = behind->palette().color(group, backgroundRole);
                const double ratio = contrast(ink, ground);
                if (ratio < kMinimumContrast)
                    faults << QStringLiteral("%1: %2 on %3 (group %4) %5:1")
                                  .arg(nameOf(widget), ink.name(), ground.name())
                                  .arg(int(group))
                                  .arg(ratio, 0, 'f', 2);
            }
        }
    }
    return faults;
}

// The widgets of the viewer: everything but the test's bare host window.
QList<QWidget*> viewerWidgets(const QWidget* host)
{
    QList<QWidget*> widgets = QApplication::allWidgets();
    widgets.removeAll(const_cast<QWidget*>(host));
    return widgets;
}

// The screen as the operator sees it over `view`: the view with its child
// widgets, and every visible top-level panel or dialog on top.
QImage composeScreen(QWidget& view, const QList<QWidget*>& onTop)
{
    QImage screen = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&screen);
    const QPoint origin = view.mapToGlobal(QPoint(0, 0));
    for (QWidget* window : onTop) {
        if (window && window->isVisible())
            painter.drawPixmap(window->mapToGlobal(QPoint(0, 0)) - origin, window->grab());
    }
    return screen;
}

void saveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("VORDEL_LOOK_GRABS");
    if (!folder.isEmpty())
        QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Posts the awaited list reply as soon as the search dialog's wait dialog shows.
struct EndWaitOnShow final : QObject {
    explicit EndWaitOnShow(SetupSearch& dialog) : dialog(dialog) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && reply != 0)
            dialog.messageWindow().post(reply, 0, 0);
        return false;
    }
    SetupSearch& dialog;
    std::uint32_t reply = 0;
};

// The visible text controls directly in `parent` that leave it or overlap another.
QStringList overlappingControls(QWidget& parent)
{
    QList<QWidget*> controls;
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow() && (!textRoles(child).empty() || qobject_cast<CStaticCalendar*>(child)))
            controls << child;
    }
    QStringList faults;
    for (int i = 0; i < controls.size(); ++i) {
        if (!parent.rect().contains(controls[i]->geometry()))
            faults << nameOf(controls[i]) + QStringLiteral(" leaves its window");
        for (int j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                faults << nameOf(controls[i]) + QStringLiteral(" overlaps ") + nameOf(controls[j]);
        }
    }
    return faults;
}

} // namespace

class ViewerLookTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<HostedControl> m_hosted;
    ZAZClientView& view() { return m_hosted->view(); }

    void openBothPanels()
    {
        view().createKeyPanel();
        view().showKeyPanel(true);
        view().createPlaybackPanel();
        view().showPlaybackPanel(true);
        QVERIFY(view().keyPanelVisible());
        QVERIFY(view().playbackPanelVisible());
    }

    // Clicks a key of the search dialog; the click is a posted message.
    static void clickKey(SetupSearch& dialog, std::uint32_t id)
    {
        const platform::Rect r = dialog.key(id)->rect();
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        QCoreApplication::processEvents();  // the click: the mode changes
        QCoreApplication::processEvents();  // the keys it shows redraw
    }

    // Runs the search dialog through the view; `inside` runs in its modal loop,
    // then the dialog is closed.
    void withSearchDialog(const std::function<void(SetupSearch&)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = view().findChild<SetupSearch*>();
            if (dialog) {
                ran = true;
                inside(*dialog);
                dialog->reject();
            }
        });
        // Recorded from 1 May 2026 08:00 to 6 May 2026 18:00 (day, month, year, reserved, s, min, h).
        view().runSearchDialog(vordel::DvrTime{1, 5, 2026, 0, 0, 0, 8}, vordel::DvrTime{6, 5, 2026, 0, 0, 0, 18});
        QVERIFY2(ran, "the search dialog did not open");
    }

private slots:
    void init()
    {
        m_hosted = std::make_unique<HostedControl>();
        QVERIFY(m_hosted->create());
        QVERIFY(QTest::qWaitForWindowExposed(&m_hosted->host));
    }

    void cleanup() { m_hosted.reset(); }

    // The playback texts land in the status list while both panels are open:
    // its newest line must be whole and not covered by either panel.
    void statusListShowsItsLastLineWithBothPanelsOpen()
    {
        saveGrab(view().grab().toImage(), QStringLiteral("view"));
        openBothPanels();
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; i < 20; ++i)
            view().addStatusText("FORWARD PLAY : NORMAL");
        view().addStatusText("PAUSE");
        view().addStatusText("INCORRECT SEARCH TIME");
        QCoreApplication::processEvents();

        CToolTipListBox* list = view().statusList();
        QListWidgetItem* last = list->item(list->count() - 1);
        QCOMPARE(last->text(), QStringLiteral("INCORRECT SEARCH TIME"));
        const QRect viewport = list->viewport()->rect();
        const QRect item = list->visualItemRect(last);
        QVERIFY2(item.top() >= 0 && item.bottom() <= viewport.bottom(), "the last line is cut at the top or bottom");
        const int textRight = item.left() + QFontMetrics(list->font()).horizontalAdvance(last->text());
        QVERIFY2(textRight <= viewport.right(), "the last line is wider than the list");

        const QImage screen = composeScreen(view(), {view().keyPanel(), view().playbackPanel()});
        saveGrab(screen, QStringLiteral("view-with-both-panels"));
        const QRect line = item & viewport;
        const QRect onView(list->viewport()->mapTo(&view(), line.topLeft()), line.size());
        const QImage listAlone = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(screen.copy(onView) == listAlone.copy(line), "something covers the last line of the status list");
    }

    // Every text of the view, its panels and dialogs (search dialog with its
    // wait dialog, setup sheet, waiting dialog, the status list's tip) at
    // once, from their palettes.
    void everyTextStandsOutFromItsBackground()
    {
        openBothPanels();
        view().createSetupSheet();
        view().applyStreamSettings(1, 2, 0);
        view().showSetupSheet();
        view().showWaitingDialog("WAITING FOR SERVER RESPONSE");
        QStringList faults;
        withSearchDialog([&](SetupSearch&) { faults = lowContrastTexts(viewerWidgets(&m_hosted->host)); });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // No text widget of the view and its dialogs falls back to the
    // application's own colours inside the dark skin.
    void everyWidgetWearsTheSkinPalette()
    {
        openBothPanels();
        view().createSetupSheet();
        view().showWaitingDialog("WAITING FOR SERVER RESPONSE");
        const QPalette skin = skinPalette();
        QVERIFY2(skin.color(QPalette::Base) != QApplication::palette().color(QPalette::Base),
                 "the skin pack holds no widget colours");
        QStringList strangers;
        withSearchDialog([&](SetupSearch&) {
            for (const QWidget* widget : viewerWidgets(&m_hosted->host)) {
                if (textRoles(widget).empty())
                    continue;  // pictures only: the skin's bitmaps
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                                     QPalette::Text, QPalette::Button, QPalette::ButtonText}) {
                        if (widget->palette().color(group, role) != skin.color(group, role))
                            strangers << QStringLiteral("%1 role %2 group %3").arg(nameOf(widget)).arg(role).arg(group);
                    }
                }
            }
        });
        QVERIFY2(strangers.isEmpty(), qPrintable(strangers.join(QStringLiteral(", "))));
    }

    // In each mode of the search dialog the visible controls lie inside the
    // dialog and apart from each other, so none hides another's text.
    void searchDialogModesKeepTheirControlsApart()
    {
        withSearchDialog([&](SetupSearch& dialog) {
            // The lists have to wait for the recorder: end each wait as an empty list would.
            EndWaitOnShow endWait(dialog);
            dialog.waitDialog()->installEventFilter(&endWait);
            const struct {
                std::uint32_t key;
                std::uint32_t reply;
                const char* grab;
            } modes[] = {
                {SetupSearch::kKeyTimeSearch, 0, "search-time"},
                {SetupSearch::kKeyEventList, vordel::msg::UM_EVENT_LIST_READY, "search-events"},
                {SetupSearch::kKeyRecordList, vordel::msg::UM_RECORD_LIST_READY, "search-records"},
            };
            for (const auto& mode : modes) {
                endWait.reply = mode.reply;
                clickKey(dialog, mode.key);
                const QStringList overlaps = overlappingControls(dialog);
                QVERIFY2(overlaps.isEmpty(), qPrintable(QString::fromLatin1(mode.grab) + QStringLiteral(": ")
                                                         + overlaps.join(QStringLiteral(", "))));
                saveGrab(dialog.grab().toImage(), QString::fromLatin1(mode.grab));
            }
            QCOMPARE(dialog.mode(), SetupSearch::Mode::RecordList);
            dialog.calendar()->setYearMonth(2026, 5);
            dialog.calendar()->setMark(6, true);
            saveGrab(dialog.calendar()->render(), QStringLiteral("calendar"));
        });
    }

    // The setup sheet's pages and the waiting dialog, with their texts inside
    // their windows (pictures saved for review with VORDEL_LOOK_GRABS).
    void setupSheetAndWaitingDialogShowTheirTexts()
    {
        view().createSetupSheet();
        view().applyStreamSettings(1, 2, 0);
        view().showSetupSheet();
        auto* sheet = view().findChild<Setup*>();
        QVERIFY(sheet);
        auto* tabs = sheet->findChild<QTabWidget*>();
        QVERIFY(tabs);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QStringList overlaps = overlappingControls(*tabs->currentWidget());
            QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral(", "))));
            saveGrab(sheet->grab().toImage(), QStringLiteral("setup-page-%1").arg(page + 1));
        }
        view().showWaitingDialog("WAITING FOR SERVER RESPONSE");
        auto* waiting = view().findChild<QDialog*>(QStringLiteral("DLG_Waiting"));
        QVERIFY(waiting);
        auto* text = waiting->findChild<QLabel*>();
        QVERIFY(text);
        QVERIFY(text->width() >= text->sizeHint().width());
        saveGrab(waiting->grab().toImage(), QStringLiteral("waiting"));
    }
};

} // namespace viewer::test

QTEST_MAIN(viewer::test::ViewerLookTest)
#include "ViewerLookTest.moc"
