// Every key of the key panel and the playback panel does what its picture
// says: the meaning the skin draws for a key (the artwork's key table) equals
// what the simulated recorder is seen to do with the code the real panel
// sends when that key is clicked.
#include "KeyReaction.h"
#include "linkapi/BLDAPI.h"
#include "skins/artwork/KeyPictures.h"
#include "viewer/buttons/ImageButton.h"
#include "viewer/panels/KeyPanelRules.h"
#include "viewer/panels/MainKeyPanel.h"
#include "viewer/panels/PanelHost.h"
#include "viewer/panels/SetupPlay.h"

#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace viewer::test {

using vordel::artwork::FaceMeaning;
using vordel::artwork::KeyPicture;

// Keeps the key codes the panels send; everything else as a live 16-camera recorder.
struct CodeHost final : PanelHost {
    std::vector<std::uint16_t> codes;
    FrameStatusBlock status;
    bool display = true;

    bool sendKey(std::uint16_t code) override
    {
        codes.push_back(code);
        return true;
    }
    std::uint32_t channelCount() const override { return 16; }
    FrameStatusBlock latestStatus() const override { return status; }
    int currentMode() const override { return status.mode; }
    bool displayEnabled() const override { return display; }
    void setDisplayEnabled(bool enabled) override { display = enabled; }
    void switchKeyPanelButtonOff() override {}
    void postPlayState(std::uint32_t) override {}
    std::uint8_t recorderType() const override { return 1; }
};

class KeyPictureMeaningTest : public QObject {
    Q_OBJECT
private:
    CodeHost m_host;
    QWidget* m_view = nullptr;

    // What the recorder does with the code one click of `id` sends; empty when nothing is sent.
    QString clickMeaning(SkinPanel& panel, std::uint32_t id)
    {
        m_host.codes.clear();
        panel.show();  // the stop and close keys hide their panel
        const platform::Rect r = panel.button(id)->rect();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        QCoreApplication::processEvents();  // the click is a posted message
        if (m_host.codes.empty())
            return QString();
        if (m_host.codes.size() != 1)
            return QStringLiteral("%1 codes sent").arg(m_host.codes.size());
        return QString::fromStdString(dvrsim::test::observedKeyMeaning(m_host.codes.front()));
    }

    static void expectMeaning(std::uint32_t id, const QString& done, const std::string& shown)
    {
        const QString picture = QString::fromStdString(shown);
        QVERIFY2(done == picture, qPrintable(QStringLiteral("key %1 shows \"%2\", the recorder does \"%3\"")
                                                 .arg(id)
                                                 .arg(picture, done)));
    }

    // Clicks every key of `panel` (toggles twice) and compares with its picture.
    void checkPanel(SkinPanel& panel, std::size_t pictures, const std::function<void(std::uint32_t)>& prepare)
    {
        QCOMPARE(panel.buttons().size(), pictures);
        for (const auto& button : panel.buttons()) {
            const std::uint32_t id = button->id();
            const KeyPicture* picture = vordel::artwork::findKeyPicture(id);
            QVERIFY2(picture != nullptr, qPrintable(QStringLiteral("key %1 has no picture").arg(id)));
            const FaceMeaning meaning = vordel::artwork::meaningOf(*picture);
            prepare(id);
            QVERIFY2(button->enabled(), qPrintable(QString::number(id)));
            expectMeaning(id, clickMeaning(panel, id), meaning.click);
            if (button->toggleKind() == 1)
                expectMeaning(id, clickMeaning(panel, id), meaning.clickOff);
            if (QTest::currentTestFailed())
                return;
        }
    }

private slots:
    void initTestCase() { QCOMPARE(BLDAPI_Initialize(u"ResQM.dll", 1), 0u); }
    void cleanupTestCase() { BLDAPI_UnInitialize(); }

    void init()
    {
        m_host = CodeHost{};
        m_view = new QWidget;
        m_view->resize(880, 660);
        m_view->show();
    }

    void cleanup() { delete m_view; }

    void keyPanelKeysDoWhatTheirPicturesSay()
    {
        MainKeyPanel panel(m_view, m_host);
        checkPanel(panel, vordel::artwork::keyPanelPictures().size(), [&](std::uint32_t id) {
            // The freeze exit key works in freeze mode only; every other key in live mode.
            m_host.status.mode = id == KeyPanelRules::kFreezeExit ? 6 : 0;
            panel.updateKeys();
        });
    }

    void playbackKeysDoWhatTheirPicturesSay()
    {
        SetupPlay panel(m_view, m_host);
        checkPanel(panel, vordel::artwork::playbackPanelPictures().size(), [](std::uint32_t) {});
    }
};

} // namespace viewer::test

QTEST_MAIN(viewer::test::KeyPictureMeaningTest)
#include "KeyPictureMeaningTest.moc"
