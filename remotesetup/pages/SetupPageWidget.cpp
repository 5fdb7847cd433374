/*
 * Builds the frame shared by every configuration page (group box, result line and UPDATE at fixed
 * places) and ties it to the page's SetupPageLogic. The logic's change observer calls refresh,
 * which sets UPDATE's enabled state and the result text, so each state change in the logic reaches
 * the screen. fill runs the logic's read and shows the values under a Loading guard. When there is
 * no data, it hides the page's own controls until the next fill.
 */
#include "remotesetup/pages/SetupPageWidget.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace vordel::remotesetup {

SetupPageWidget::SetupPageWidget(const SetupPageInfo& info, const SetupPageEnv& env,
                                 std::unique_ptr<SetupPageLogic> logic, QWidget* parent)
    : QWidget(parent), m_info(info), m_env(env), m_logic(std::move(logic))
{
    setObjectName(QString::fromLatin1(info.className));
    setFixedSize(kSize);

    m_groupBox = new QGroupBox(skinText(info.frameCaption), this);
    // Object names carry the table's numbers, giving GroupBox3080 and Update3098 for the Camera
    // page.
    m_groupBox->setObjectName(QStringLiteral("GroupBox%1").arg(info.groupBoxId));
    m_groupBox->setGeometry(kGroupBoxRect);

    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("PageResult"));
    m_result->setGeometry(kResultRect);
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_update = new QPushButton(skinText(caption::kUpdate), this);
    m_update->setObjectName(QStringLiteral("Update%1").arg(info.updateButtonId));
    m_update->setGeometry(kUpdateRect);
    m_update->setAutoDefault(false);
    m_update->setEnabled(false);
    connect(m_update, &QPushButton::clicked, this, &SetupPageWidget::onUpdateClicked);

    // The lambda captures this; the destructor clears the observer before m_logic, a member, is
    // destroyed after the destructor body.
    m_logic->setChangeObserver([this] { refresh(); });
}

SetupPageWidget::~SetupPageWidget()
{
    m_logic->setChangeObserver({});
}

void SetupPageWidget::fill()
{
    const bool hasData = m_logic->fill();
    // Controls hidden by an earlier fill without data come back before showValues runs.
    showControlsHiddenForNoData();
    {
        // Signals that the controls emit while values are shown reach noteUserChange with
        // loading() true, so the page is not marked modified.
        SetupPageLogic::Loading loading(*m_logic);
        showValues();
    }
    if (!hasData)
        hideControlsWithoutData();
    refresh();
}

void SetupPageWidget::hideControlsWithoutData()
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child not shown yet is hidden only implicitly (its page is not on
        // screen); one the page hid itself keeps its explicit flag.
        const bool hiddenByThePage = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // The frame, the result line and UPDATE stay visible, so the page can still say why it
        // shows no values.
        if (child == m_groupBox || child == m_result || child == m_update || hiddenByThePage)
            continue;
        child->hide();
        // The QPointer turns null if the child is deleted before the next fill;
        // showControlsHiddenForNoData checks for that.
        m_hiddenForNoData.emplace_back(child);
    }
}

void SetupPageWidget::showControlsHiddenForNoData()
{
    // Only what this page hid comes back: controls the page hides itself stay hidden.
    for (const QPointer<QWidget>& child : m_hiddenForNoData) {
        if (child)
            child->show();
    }
    m_hiddenForNoData.clear();
}

void SetupPageWidget::sessionEnded()
{
    onSessionEnded();
    m_logic->sessionEnded();
}

void SetupPageWidget::noteUserChange()
{
    m_logic->userChanged();
}

QString SetupPageWidget::skinText(std::uint16_t number) const
{
    return QString::fromStdU16String(m_env.skin.caption(number));
}

void SetupPageWidget::showResult(const QString& text)
{
    m_result->setText(text);
}

void SetupPageWidget::onUpdateClicked()
{
    // The controls are read into the working copy before update commits it to the page data
    // buffer.
    collectValues();
    m_logic->update();
    refresh();
}

void SetupPageWidget::refresh()
{
    m_update->setEnabled(m_logic->updateAllowed());
    showResult(QString::fromStdU16String(m_logic->resultText()));
}

void SetupPageWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepted here, so these keys do not travel on to a parent widget.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace vordel::remotesetup
