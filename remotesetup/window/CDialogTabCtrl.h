#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QTabBar;

namespace vordel::remotesetup {

// A tab control that keeps an ordered list of page windows, one per tab.
// Adding a page adds its tab and hides the page; selecting a tab (by the
// operator or selectTab) hides the page shown and shows the new one at
// (4, tab row height + 4) without resizing it.
class CDialogTabCtrl final : public QWidget {
    Q_OBJECT
public:
    CDialogTabCtrl(int controlId, QWidget* parent);

    int controlId() const { return m_controlId; }
    // The page becomes this control's child.
    void addPage(QWidget* page, const QString& caption);
    void selectTab(int index);
    int currentIndex() const;
    int count() const { return static_cast<int>(m_pages.size()); }
    QWidget* page(int index) const;
    QTabBar* tabBar() const { return m_bar; }
    // Where a shown page sits.
    QPoint pageOrigin() const;

signals:
    // Before the shown page is hidden (index: the tab left) and after the new one is shown.
    void tabChanging(int controlId, int index);
    void tabChanged(int controlId, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onCurrentChanged(int index);

    int m_controlId;
    QTabBar* m_bar;
    std::vector<QPointer<QWidget>> m_pages;
    int m_shown = -1;
};

} // namespace vordel::remotesetup
