#pragma once

#include "../window/SetupWindowRig.h"

#include <QTest>

namespace vordel::remotesetup::test {

// The page `Id` of class `Page` in the setup window connected to the recorder
// simulator (a SetupWindowRig of its own), with the steps of a round trip:
// CONNECT and the page brought to the front, UPDATE and the page's answer,
// what changed on the recorder since it connected, and the page again after a
// reconnect. A step that goes wrong reports why as the test's failure and
// returns false, so a test goes on with QVERIFY(step()).
template <class Page, SetupPageId Id>
class ConnectedPage {
public:
    explicit ConnectedPage(const RecorderSetup& recorder = {}) : rig(recorder) {}

    // The simulator started, CONNECT done, what the recorder holds noted in
    // `before`, and the page in front.
    bool connect()
    {
        if (!QTest::qVerify(rig.started, "rig.started", "the simulator did not start", __FILE__, __LINE__)
            || !QTest::qVerify(rig.connect(), "rig.connect()", "", __FILE__, __LINE__))
            return false;
        before = rig.recorderSections();
        return bringToFront();
    }

    // DISCONNECT, CONNECT again and the page brought back to the front (the
    // window shows its first pages after a CONNECT); `before` stays.
    bool reconnect()
    {
        return QTest::qVerify(rig.reconnect(), "rig.reconnect()", "", __FILE__, __LINE__) && bringToFront();
    }

    // UPDATE; true once the recorder has answered and the page's result line says `result`.
    bool update(const QString& result = QStringLiteral("UPDATE COMPLETE")) { return rig.update(page, result); }

    // Per section, the bytes the recorder holds otherwise than at connect().
    Changes changes() const { return changedBytes(before, rig.recorderSections()); }

    // The page's widgets.
    template <class T>
    T* control(const QString& name) const
    {
        return page->template findChild<T*>(name);
    }
    template <class T>
    T* control(const char* name) const
    {
        return control<T>(QString::fromLatin1(name));
    }

    SetupWindowRig rig;
    Page* page = nullptr;
    RecorderSections before;  // what the recorder held at connect()

private:
    bool bringToFront()
    {
        page = rig.open<Page>(Id);
        return QTest::qVerify(page != nullptr && page->isVisible(), "page && page->isVisible()", "", __FILE__,
                              __LINE__);
    }
};

} // namespace vordel::remotesetup::test
