#pragma once

#include "remotesetup/pages/PageSession.h"
#include "remotesetup/pages/SetupPageInfo.h"
#include "remotesetup/pages/SetupPageLogic.h"
#include "remotesetup/pages/SetupSkin.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vordel::remotesetup {

// What every page is given by the setup window.
struct SetupPageEnv {
    PageSession& session;
    const SetupSkin& skin;
};

// The window of one configuration page (648 x 402): its frame (a group box
// with the page's caption), UPDATE at its fixed place and a result line
// beside it. The page's decisions live in its SetupPageLogic; a page class
// derives from this, adds its controls and overrides showValues() and
// collectValues(). Enter and Escape never press a button or close anything.
class SetupPageWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{648, 402};
    static constexpr QRect kGroupBoxRect{10, 10, 628, 382};
    static constexpr QRect kUpdateRect{538, 348, 80, 30};
    static constexpr QRect kResultRect{20, 348, 508, 30};

    SetupPageWidget(const SetupPageInfo& info, const SetupPageEnv& env, std::unique_ptr<SetupPageLogic> logic,
                    QWidget* parent);
    ~SetupPageWidget() override;

    const SetupPageInfo& info() const { return m_info; }
    SetupPageLogic& logic() { return *m_logic; }

    // The fill operation: the logic reads the menu information, then the page
    // shows it (as the page's own changes); modified cleared, UPDATE off. A
    // page whose data did not arrive shows only its frame and the result line
    // saying so, never values it does not have.
    void fill();
    // The session ended: the page stops what it runs and turns UPDATE off.
    void sessionEnded();

    QGroupBox* groupBox() const { return m_groupBox; }
    QPushButton* updateButton() const { return m_update; }
    QLabel* resultLine() const { return m_result; }

protected:
    // Sets the page's captions and lists and shows the working copy. Runs
    // under the loading guard, so control signals it causes do not count.
    virtual void showValues() {}
    // Copies what the controls hold into the working copy before UPDATE
    // (pages that keep it up to date on every change need nothing here).
    virtual void collectValues() {}
    // Stops what the page runs (a clock) when the session ends.
    virtual void onSessionEnded() {}
    // Where the result text goes; by default the result line beside UPDATE.
    virtual void showResult(const QString& text);

    // Connect the controls' change signals here: a change by the operator
    // marks the page modified and turns UPDATE on.
    void noteUserChange();
    QString skinText(std::uint16_t number) const;
    const SetupPageEnv& env() const { return m_env; }
    template <class Logic>
    Logic& logicAs()
    {
        return static_cast<Logic&>(*m_logic);
    }

    void keyPressEvent(QKeyEvent* event) override;

private:
    void onUpdateClicked();
    void refresh();
    void hideControlsWithoutData();
    void showControlsHiddenForNoData();

    const SetupPageInfo& m_info;
    SetupPageEnv m_env;
    std::unique_ptr<SetupPageLogic> m_logic;
    QGroupBox* m_groupBox = nullptr;
    QPushButton* m_update = nullptr;
    QLabel* m_result = nullptr;
    // The page's controls hidden while it has no data (shown again by the next fill).
    std::vector<QPointer<QWidget>> m_hiddenForNoData;
};

// Makes a page of class `Page` (constructor: info, env, parent).
template <class Page>
SetupPageWidget* makeSetupPage(const SetupPageInfo& info, const SetupPageEnv& env, QWidget* parent)
{
    return new Page(info, env, parent);
}

} // namespace vordel::remotesetup
