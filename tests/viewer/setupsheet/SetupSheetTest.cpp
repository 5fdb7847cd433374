// The setup sheet over a recording host: captions, the stream page's presets
// and custom values, the audio page's channel rules, the exact request
// payloads, EXIT on a type-2 recorder and the close notification.
#include "viewer/setupsheet/Setup.h"
#include "viewer/setupsheet/SetupAudio.h"
#include "viewer/setupsheet/SetupSheetHost.h"
#include "viewer/setupsheet/SetupZAZ.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace viewer::test {

using namespace Qt::Literals::StringLiterals;
using Bytes = std::vector<std::uint8_t>;

// Records one call the sheet made on the host. RecordingHost numbers them 86 for a stream read, 87
// for a stream write and 138 for either two-way audio request; a read keeps an empty payload.
struct SentRequest {
    std::uint16_t type = 0;
    Bytes payload;
};

// Records what the sheet asks of the view, in order.
struct RecordingHost final : SetupSheetHost {
    // Returned by recorderFacts(). Tests set the video standard, channel count, capability and
    // recorder type before open(), and the sheet then reflects them.
    SetupRecorderFacts facts;
    // When this is false, a caption is just its key, which is why other tests expect bare texts
    // such as "NORMAL", "EXIT" and "SAVE".
    bool taggedCaptions = false;  // captions come back as "section:key"
    // Calls are kept in the order they were made, so lastSent() is the most recent request and
    // size() counts every request.
    std::vector<SentRequest> sent;
    // Counts setupSheetClosed() calls. Hiding the sheet must leave this unchanged, while each
    // close or EXIT must add exactly one.
    int closedCount = 0;

    bool sendStreamSettingsRead() override
    {
        sent.push_back({86, {}});
        return true;
    }
    bool sendStreamSettingsWrite(std::span<const std::uint8_t, 32> payload) override
    {
        // The span is copied into a vector, so the payload can still be compared after the call
        // returns.
        sent.push_back({87, Bytes(payload.begin(), payload.end())});
        return true;
    }
    bool sendTwoWayAudioSettings(std::span<const std::uint8_t, 32> payload) override
    {
        sent.push_back({138, Bytes(payload.begin(), payload.end())});
        return true;
    }
    QString caption(std::string_view section, std::string_view key) const override
    {
        // A string_view need not end in a null character, so the size is passed explicitly.
        const QString text = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
        if (!taggedCaptions)
            return text;
        // For example, section "SETUP" and key "QUALITY" give "SETUP:QUALITY", which shows which
        // section each caption was looked up in.
        return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + u':' + text;
    }
    SetupRecorderFacts recorderFacts() const override { return facts; }
    void setupSheetClosed() override { ++closedCount; }
};

// Eight u32 little-endian, built here independently of the sheet's writer.
Bytes words(const std::array<std::uint32_t, 8>& values)
{
    // The low byte of each value is pushed first (shift 0, 8, 16, 24), so 14 becomes 0x0E, 0, 0, 0
    // and eight values make the 32-byte payload.
    Bytes out;
    for (std::uint32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    return out;
}

// Gives one character per flag in CH1 to CH4 order, so {true, false, true, false} becomes "1010"
// and a failing comparison shows every channel at once.
QString bits(const std::array<bool, 4>& flags)
{
    QString out;
    for (bool f : flags)
        out += f ? u'1' : u'0';
    return out;
}

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. A slot
// ending in _data supplies the rows that its partner slot reads through QFETCH.
class SetupSheetTest : public QObject {
    Q_OBJECT
private:
    RecordingHost m_host;
    // A QPointer turns null when the sheet is deleted, including a deferred delete after close or
    // EXIT, so tests and cleanup can see whether the sheet still exists.
    QPointer<Setup> m_sheet;

    // Builds a sheet with no parent over the host and shows it. The facts must already be set,
    // because they decide the frame rates, the enabled channels, the mic and the button captions.
    Setup& open()
    {
        m_sheet = new Setup(m_host, nullptr);
        m_sheet->showSheet();
        return *m_sheet;
    }
    template <typename T>
    T* find(const char* name) const
    {
        // Widgets are found by object name. A missing name stops the run with that name, instead
        // of crashing on a null pointer later.
        T* widget = m_sheet->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QComboBox* quality() const { return find<QComboBox>("qualityList"); }
    QComboBox* frameRate() const { return find<QComboBox>("frameRateList"); }
    QRadioButton* channel(int i) const
    {
        // The buttons are named radioCH1 to radioCH4, while i counts from 0.
        return find<QRadioButton>(QStringLiteral("radioCH%1").arg(i + 1).toLatin1().constData());
    }
    QString channelsEnabled() const
    {
        std::array<bool, 4> f{};
        for (int i = 0; i < 4; ++i)
            f[static_cast<std::size_t>(i)] = channel(i)->isEnabled();
        return bits(f);
    }
    QString channelsChecked() const
    {
        std::array<bool, 4> f{};
        for (int i = 0; i < 4; ++i)
            f[static_cast<std::size_t>(i)] = channel(i)->isChecked();
        return bits(f);
    }
    void showAudioPage()
    {
        // Making the audio page current counts as activating it. Until values have arrived, each
        // activation sends an audio read, which several tests count.
        m_sheet->tabs().setCurrentWidget(&m_sheet->audioPage());
    }
    const SentRequest& lastSent() const
    {
        // Stops the run if nothing was sent, instead of calling back() on an empty vector.
        if (m_host.sent.empty())
            qFatal("nothing was sent");
        return m_host.sent.back();
    }

private slots:
    // A fresh host before each test clears the facts, the recorded requests and the close count
    // from the previous test.
    void init() { m_host = RecordingHost{}; }
    void cleanup()
    {
        // Deleting a null pointer does nothing, so this also works when the sheet was already
        // deleted after close or EXIT. The check confirms the QPointer saw the deletion.
        delete m_sheet.data();
        QVERIFY(m_sheet.isNull());
    }

    void captionsComeFromSetupSection()
    {
        m_host.taggedCaptions = true;
        open();
        QCOMPARE(m_sheet->windowTitle(), QStringLiteral("SETUP:SETUP"));
        QCOMPARE(m_sheet->tabs().count(), 2);
        QCOMPARE(m_sheet->tabs().tabText(0), QStringLiteral("SETUP:STREAM"));
        QCOMPARE(m_sheet->tabs().tabText(1), QStringLiteral("SETUP:TWO WAY AUDIO"));
        QCOMPARE(m_sheet->tabs().widget(0), &m_sheet->streamPage());
        QCOMPARE(find<QLabel>("qualityLabel")->text(), QStringLiteral("SETUP:QUALITY"));
        QCOMPARE(find<QLabel>("frameRateLabel")->text(), QStringLiteral("SETUP:FRAME RATE"));
        QCOMPARE(find<QRadioButton>("radioCustomize")->text(), QStringLiteral("SETUP:CUSTOMIZE"));
        // Preset bit rates come back untagged, so their button texts are not looked up as
        // captions.
        QCOMPARE(find<QRadioButton>("radio128K")->text(), QStringLiteral("128K"));
        QCOMPARE(find<QCheckBox>("micCheck")->text(), QStringLiteral("SETUP:MIC"));
        QCOMPARE(find<QCheckBox>("soundCheck")->text(), QStringLiteral("SETUP:LIVE/PLAY SOUND"));
        const QStringList qualities{QStringLiteral("SETUP:NORMAL"), QStringLiteral("SETUP:ENHANCED"),
                                    QStringLiteral("SETUP:FINE"), QStringLiteral("SETUP:SUPER FINE")};
        QCOMPARE(quality()->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(quality()->itemText(i), qualities.at(i));
        for (const char* name : {"readStream", "readAudio"})
            QCOMPARE(find<QPushButton>(name)->text(), QStringLiteral("SETUP:READ"));
        for (const char* name : {"writeStream", "writeAudio"})
            QCOMPARE(find<QPushButton>(name)->text(), QStringLiteral("SETUP:WRITE"));
        // No request is sent on opening, because only an activated audio page asks the recorder.
        QVERIFY(m_host.sent.empty());  // opening asks nothing: the stream page is shown first
    }

    void frameRatesFollowVideoStandard_data()
    {
        // Standard 0 gives the NTSC list, and both 1 and 2 give the PAL list.
        QTest::addColumn<int>("standard");
        QTest::addColumn<QStringList>("rates");
        const QStringList ntsc{u"3"_s, u"5"_s, u"10"_s, u"15"_s, u"30"_s};
        const QStringList pal{u"3"_s, u"5"_s, u"8"_s, u"12"_s, u"25"_s};
        QTest::newRow("standard 0") << 0 << ntsc;
        QTest::newRow("standard 1") << 1 << pal;
        QTest::newRow("standard 2") << 2 << pal;
    }
    void frameRatesFollowVideoStandard()
    {
        QFETCH(int, standard);
        QFETCH(QStringList, rates);
        m_host.facts.videoStandard = static_cast<std::uint8_t>(standard);
        open();
        QStringList shown;
        for (int i = 0; i < frameRate()->count(); ++i)
            shown << frameRate()->itemText(i);
        QCOMPARE(shown, rates);
    }

    // A preset click selects its row and greys both lists; the write carries the row.
    void presetClickSelectsRowAndGreysLists_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("frameIndex");
        QTest::addColumn<QString>("frameText");
        QTest::addColumn<std::uint32_t>("valueB");
        // Each preset sets quality row 0 and its own frame row. For 512K the frame row is 3, which
        // shows "15" under NTSC and "12" under PAL. The last word of each row is the payload's
        // fourth word: 0 for 128K and 1 otherwise.
        QTest::newRow("128K") << u"radio128K"_s << 0 << 1 << 0 << u"3"_s << 0u;
        QTest::newRow("256K") << u"radio256K"_s << 0 << 2 << 1 << u"5"_s << 1u;
        QTest::newRow("512K standard 0") << u"radio512K"_s << 0 << 3 << 3 << u"15"_s << 1u;
        QTest::newRow("512K standard 1") << u"radio512K"_s << 1 << 3 << 3 << u"12"_s << 1u;
    }
    void presetClickSelectsRowAndGreysLists()
    {
        QFETCH(QString, button);
        QFETCH(int, standard);
        QFETCH(int, type);
        QFETCH(int, frameIndex);
        QFETCH(QString, frameText);
        QFETCH(std::uint32_t, valueB);
        m_host.facts.videoStandard = static_cast<std::uint8_t>(standard);
        // The arguments are quality, frame rate and type. Type 0 is custom, which leaves both
        // lists editable before the preset is clicked.
        open().applyStreamSettings(2, 4, 0);  // custom values first, lists editable
        QVERIFY(quality()->isEnabled());

        find<QRadioButton>(button.toLatin1().constData())->click();
        QVERIFY(find<QRadioButton>(button.toLatin1().constData())->isChecked());
        QCOMPARE(quality()->currentIndex(), 0);
        QCOMPARE(quality()->currentText(), QStringLiteral("NORMAL"));
        QCOMPARE(frameRate()->currentIndex(), frameIndex);
        QCOMPARE(frameRate()->currentText(), frameText);
        QVERIFY(!quality()->isEnabled());
        QVERIFY(!frameRate()->isEnabled());
        QCOMPARE(m_sheet->streamPage().currentType(), std::uint32_t(type));

        find<QPushButton>("writeStream")->click();
        QCOMPARE(m_host.sent.size(), std::size_t(1));
        QCOMPARE(lastSent().type, std::uint16_t(87));
        // Observed layout: the quality index, 14, the frame index, valueB, 0, the type, then 0 and
        // 0. For example, 256K gives {0, 14, 1, 1, 0, 2, 0, 0}.
        QCOMPARE(lastSent().payload,
                 words({0, 14, std::uint32_t(frameIndex), valueB, 0, std::uint32_t(type), 0, 0}));
    }

    void customizeEnablesListsWithoutChangingThem()
    {
        open().applyStreamSettings(1, 2, 0);
        find<QRadioButton>("radio512K")->click();
        find<QRadioButton>("radioCustomize")->click();
        QVERIFY(find<QRadioButton>("radioCustomize")->isChecked());
        QVERIFY(quality()->isEnabled());
        QVERIFY(frameRate()->isEnabled());
        // Customize does not restore the custom reply's 1 and 2. The lists keep 512K's rows 0 and
        // 3, and the type drops to 0.
        QCOMPARE(quality()->currentIndex(), 0);     // still the 512K row's
        QCOMPARE(frameRate()->currentIndex(), 3);
        QCOMPARE(m_sheet->streamPage().currentType(), 0u);

        // The operator picks custom values; the write takes the lists and row 0's A and B.
        quality()->setCurrentIndex(3);
        frameRate()->setCurrentIndex(2);
        find<QPushButton>("writeStream")->click();
        QCOMPARE(lastSent().type, std::uint16_t(87));
        // Quality 3 and frame 2 come from the lists, while 14 and 1 are row 0's valueA and valueB,
        // the same values streamReplyShowsType reads from preset(0).
        QCOMPARE(lastSent().payload, words({3, 14, 2, 1, 0, 0, 0, 0}));
    }

    void writeStreamPayloadIsExact()
    {
        open().applyStreamSettings(3, 2, 0);
        find<QPushButton>("writeStream")->click();
        // The bytes are written out by hand, which checks words() as well: 3, 0x0E, 2 and 1 are
        // the first four little-endian words, and the other four are zero.
        const Bytes golden{0x03, 0, 0, 0, 0x0E, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0, 0, 0,
                           0x00, 0, 0, 0, 0x00, 0, 0, 0, 0x00, 0, 0, 0, 0x00, 0, 0, 0};
        QCOMPARE(m_host.sent.size(), std::size_t(1));
        QCOMPARE(lastSent().payload, golden);
    }

    void streamReplyShowsType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("qualityIndex");
        QTest::addColumn<int>("frameIndex");
        QTest::addColumn<bool>("listsEnabled");
        QTest::newRow("custom") << 0 << u"radioCustomize"_s << 2 << 4 << true;
        QTest::newRow("128K") << 1 << u"radio128K"_s << 0 << 0 << false;
        QTest::newRow("256K") << 2 << u"radio256K"_s << 0 << 1 << false;
        QTest::newRow("512K") << 3 << u"radio512K"_s << 0 << 3 << false;
    }
    void streamReplyShowsType()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(int, qualityIndex);
        QFETCH(int, frameIndex);
        QFETCH(bool, listsEnabled);
        // Every case gets the reply values 2 and 4. Only type 0 shows them; a preset type shows
        // its own rows instead.
        open().applyStreamSettings(2, 4, std::uint32_t(type));
        QVERIFY(find<QRadioButton>(button.toLatin1().constData())->isChecked());
        QCOMPARE(quality()->currentIndex(), qualityIndex);
        QCOMPARE(frameRate()->currentIndex(), frameIndex);
        QCOMPARE(quality()->isEnabled(), listsEnabled);
        QCOMPARE(frameRate()->isEnabled(), listsEnabled);
        // Only a custom reply replaces row 0.
        const StreamPreset& row0 = m_sheet->streamPage().preset(0);
        // Row 0 takes 2 and 4 only from a custom reply. After a preset reply it keeps the zeros of
        // a new sheet, while valueA 14 and valueB 1 never change.
        QCOMPARE(row0.quality, type == 0 ? 2u : 0u);
        QCOMPARE(row0.frameRate, type == 0 ? 4u : 0u);
        QCOMPARE(row0.valueA, 14u);
        QCOMPARE(row0.valueB, 1u);
    }

    // A preset reply's indexes are not used: the row is shown and row 0 keeps the custom values.
    void presetReplyKeepsCustomRow()
    {
        // The first reply is custom, so row 0 becomes 3 and 1. The second reply only selects 128K,
        // and its indexes 9 and 9 are ignored.
        open().applyStreamSettings(3, 1, 0);
        m_sheet->applyStreamSettings(9, 9, 1);
        QVERIFY(find<QRadioButton>("radio128K")->isChecked());
        QCOMPARE(quality()->currentIndex(), 0);
        QCOMPARE(frameRate()->currentIndex(), 0);
        QCOMPARE(m_sheet->streamPage().preset(0).quality, 3u);
        QCOMPARE(m_sheet->streamPage().preset(0).frameRate, 1u);
    }

    void streamReplyOutOfRangeChangesNothing_data()
    {
        QTest::addColumn<std::uint32_t>("quality");
        QTest::addColumn<std::uint32_t>("frame");
        QTest::addColumn<std::uint32_t>("type");
        QTest::newRow("type 4") << 0u << 0u << 4u;
        QTest::newRow("type huge") << 0u << 0u << 0xFFFFFFFFu;
        QTest::newRow("custom quality 4") << 4u << 0u << 0u;
        QTest::newRow("custom frame 5") << 0u << 5u << 0u;
    }
    void streamReplyOutOfRangeChangesNothing()
    {
        QFETCH(std::uint32_t, quality);
        QFETCH(std::uint32_t, frame);
        QFETCH(std::uint32_t, type);
        // The starting state is 256K: quality row 0, frame row 1 and type 2. A rejected reply must
        // leave every part of it, and row 0, unchanged.
        open().applyStreamSettings(0, 0, 2);
        // Type 4 or more, a custom quality of 4 or more, or a custom frame of 5 or more is outside
        // the four qualities and five frame rates, so the whole reply is dropped.
        m_sheet->applyStreamSettings(quality, frame, type);
        QVERIFY(find<QRadioButton>("radio256K")->isChecked());
        QCOMPARE(m_sheet->streamPage().currentType(), 2u);
        // "this->" is needed because the QFETCH variable named quality hides the helper of the
        // same name.
        QCOMPARE(this->quality()->currentIndex(), 0);
        QCOMPARE(frameRate()->currentIndex(), 1);
        QCOMPARE(m_sheet->streamPage().preset(0).quality, 0u);
        QCOMPARE(m_sheet->streamPage().preset(0).frameRate, 0u);
    }

    void readButtonsAskTheRecorder()
    {
        open().applyStreamSettings(0, 0, 1);
        find<QPushButton>("readStream")->click();
        QCOMPARE(m_host.sent.size(), std::size_t(1));
        // A stream read has no payload and leaves the sheet open.
        QCOMPARE(lastSent().type, std::uint16_t(86));
        QVERIFY(lastSent().payload.empty());
        QVERIFY(m_sheet->isVisible());

        // Values have now arrived, so switching to the audio page sends nothing and only the
        // button's request is counted.
        m_sheet->applyTwoWayAudioSettings(0, 0, 0);  // values received: activation asks nothing
        showAudioPage();
        QCOMPARE(m_host.sent.size(), std::size_t(1));
        find<QPushButton>("readAudio")->click();
        QCOMPARE(m_host.sent.size(), std::size_t(2));
        QCOMPARE(lastSent().type, std::uint16_t(138));
        // Word 0 is 1 in audio reads and in audio writes. Word 1 is 0 here, while in every write
        // further down it is 1 and is followed by mic, sound and channel.
        const Bytes golden{0x01, 0, 0, 0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0,    0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QCOMPARE(lastSent().payload, golden);
        // On a recorder that is not type 2, Read asks the recorder and never closes the sheet.
        QCOMPARE(m_host.closedCount, 0);
    }

    void audioPageAsksUntilValuesArrive()
    {
        open();
        showAudioPage();
        QCOMPARE(m_host.sent.size(), std::size_t(1));
        QCOMPARE(lastSent().type, std::uint16_t(138));
        // The first activation asks with word 0 set and every other word zero.
        QCOMPARE(lastSent().payload, words({1, 0, 0, 0, 0, 0, 0, 0}));
        // No answer yet: coming back to the page asks again.
        m_sheet->tabs().setCurrentIndex(0);
        showAudioPage();
        QCOMPARE(m_host.sent.size(), std::size_t(2));
        // Once values arrived, the page no longer asks on activation.
        m_sheet->applyTwoWayAudioSettings(1, 1, 0);
        // The reply sets this flag, and from then on activating the page sends no request.
        QVERIFY(m_sheet->audioPage().valuesReceived());
        m_sheet->tabs().setCurrentIndex(0);
        showAudioPage();
        QCOMPARE(m_host.sent.size(), std::size_t(2));
    }

    void audioReplyUpdatesPage_data()
    {
        QTest::addColumn<std::uint32_t>("channels");
        QTest::addColumn<std::uint32_t>("mic");
        QTest::addColumn<std::uint32_t>("sound");
        QTest::addColumn<std::uint32_t>("channel");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("checked");
        // A count of 4 enables CH1, 8 enables CH1 and CH2, 16 enables all four, and any other
        // count enables none. A received channel is checked even while disabled, but sound 0
        // disables and unchecks all, and a channel beyond CH4 checks none.
        QTest::newRow("4ch sound on CH1") << 4u << 0u << 1u << 0u << u"1000"_s << u"1000"_s;
        QTest::newRow("4ch received CH3 stays disabled") << 4u << 0u << 1u << 2u << u"1000"_s << u"0010"_s;
        QTest::newRow("8ch CH2") << 8u << 1u << 1u << 1u << u"1100"_s << u"0100"_s;
        QTest::newRow("16ch CH4") << 16u << 1u << 1u << 3u << u"1111"_s << u"0001"_s;
        QTest::newRow("other count") << 9u << 0u << 1u << 0u << u"0000"_s << u"1000"_s;
        QTest::newRow("sound off") << 16u << 1u << 0u << 2u << u"0000"_s << u"0000"_s;
        QTest::newRow("channel out of range") << 16u << 0u << 1u << 7u << u"1111"_s << u"0000"_s;
    }
    void audioReplyUpdatesPage()
    {
        QFETCH(std::uint32_t, channels);
        QFETCH(std::uint32_t, mic);
        QFETCH(std::uint32_t, sound);
        QFETCH(std::uint32_t, channel);
        QFETCH(QString, enabled);
        QFETCH(QString, checked);
        m_host.facts.channelCount = channels;
        open().applyTwoWayAudioSettings(mic, sound, channel);
        // The checkboxes are on exactly when the received value is nonzero.
        QCOMPARE(find<QCheckBox>("micCheck")->isChecked(), mic != 0);
        QCOMPARE(find<QCheckBox>("soundCheck")->isChecked(), sound != 0);
        QCOMPARE(channelsEnabled(), enabled);
        QCOMPARE(channelsChecked(), checked);
        QVERIFY(m_host.sent.empty());  // updating never sends
    }

    // A disabled CH3 on a 4-channel recorder cannot be picked by the operator.
    void disabledChannelCannotBeClicked()
    {
        m_host.facts.channelCount = 4;
        open().applyTwoWayAudioSettings(0, 1, 0);
        showAudioPage();
        // A real mouse click is used because a disabled button ignores it, so CH1 stays the
        // checked channel.
        QTest::mouseClick(channel(2), Qt::LeftButton);
        QCOMPARE(channelsChecked(), QStringLiteral("1000"));
    }

    void soundToggleEnablesChannels_data()
    {
        QTest::addColumn<std::uint32_t>("channels");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("4 channels") << 4u << u"1000"_s;
        QTest::newRow("8 channels") << 8u << u"1100"_s;
        QTest::newRow("16 channels") << 16u << u"1111"_s;
        QTest::newRow("other count") << 12u << u"0000"_s;
    }
    void soundToggleEnablesChannels()
    {
        QFETCH(std::uint32_t, channels);
        QFETCH(QString, enabled);
        m_host.facts.channelCount = channels;
        open();
        QCOMPARE(channelsEnabled(), QStringLiteral("0000"));
        QCOMPARE(channelsChecked(), QStringLiteral("0000"));
        find<QCheckBox>("soundCheck")->click();  // on: nothing checked yet, so CH1
        QCOMPARE(channelsEnabled(), enabled);
        QCOMPARE(channelsChecked(), QStringLiteral("1000"));
        find<QCheckBox>("soundCheck")->click();  // off: all disabled, the check stays
        QCOMPARE(channelsEnabled(), QStringLiteral("0000"));
        QCOMPARE(channelsChecked(), QStringLiteral("1000"));
        QVERIFY(m_host.sent.empty());
    }

    // A channel picked by hand survives sound going off and back on. Turning sound on only falls
    // back to CH1 when no channel is checked.
    void soundToggleKeepsCheckedChannel()
    {
        m_host.facts.channelCount = 16;
        open().applyTwoWayAudioSettings(0, 0, 0);
        find<QCheckBox>("soundCheck")->click();
        channel(2)->click();
        find<QCheckBox>("soundCheck")->click();
        find<QCheckBox>("soundCheck")->click();
        QCOMPARE(channelsChecked(), QStringLiteral("0010"));
        QCOMPARE(channelsEnabled(), QStringLiteral("1111"));
    }

    void writeAudioPayload_data()
    {
        QTest::addColumn<std::uint32_t>("channels");
        QTest::addColumn<bool>("micOn");
        QTest::addColumn<bool>("soundOffFirst");
        QTest::addColumn<int>("pick");  // channel button the operator clicks, -1 none
        QTest::addColumn<Bytes>("payload");
        // Received: mic 0, sound 1, channel 1 (CH2).
        QTest::newRow("as received") << 8u << false << false << -1 << words({1, 1, 0, 1, 1, 0, 0, 0});
        QTest::newRow("mic on, CH1") << 8u << true << false << 0 << words({1, 1, 1, 1, 0, 0, 0, 0});
        QTest::newRow("sound off keeps CH2") << 8u << false << true << -1 << words({1, 1, 0, 0, 1, 0, 0, 0});
        QTest::newRow("16ch CH4 then sound off") << 16u << true << true << 3 << words({1, 1, 1, 0, 3, 0, 0, 0});
    }
    void writeAudioPayload()
    {
        QFETCH(std::uint32_t, channels);
        QFETCH(bool, micOn);
        QFETCH(bool, soundOffFirst);
        QFETCH(int, pick);
        QFETCH(Bytes, payload);
        m_host.facts.channelCount = channels;
        // Bit 0 of the capability shows the mic checkbox, which the mic rows click.
        m_host.facts.capability = 0x01;
        // Values arrive before the page is shown, so activation sends no read and the write is the
        // only request.
        open().applyTwoWayAudioSettings(0, 1, 1);
        showAudioPage();
        if (micOn)
            find<QCheckBox>("micCheck")->click();
        if (pick >= 0)
            channel(pick)->click();
        if (soundOffFirst)
            find<QCheckBox>("soundCheck")->click();
        find<QPushButton>("writeAudio")->click();
        QCOMPARE(m_host.sent.size(), std::size_t(1));
        QCOMPARE(lastSent().type, std::uint16_t(138));
        QCOMPARE(lastSent().payload, payload);
    }

    // Sound never turned on: nothing is checked and the write sends channel 0.
    void writeAudioWithoutCheckedChannelSendsZero()
    {
        open().applyTwoWayAudioSettings(0, 0, 0);
        find<QPushButton>("writeAudio")->click();
        // Mic and sound are 0, and with no channel checked the channel word is 0.
        QCOMPARE(lastSent().payload, words({1, 1, 0, 0, 0, 0, 0, 0}));
    }

    void micShownOnlyWithCapabilityBit0_data()
    {
        // Only bit 0 counts: 0x03 shows the mic and 0xFE does not. A reply does not change that,
        // but it still sets the checkbox even when hidden.
        QTest::addColumn<int>("capability");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0x00") << 0x00 << false;
        QTest::newRow("0x01") << 0x01 << true;
        QTest::newRow("0x03") << 0x03 << true;
        QTest::newRow("0xFE") << 0xFE << false;
    }
    void micShownOnlyWithCapabilityBit0()
    {
        QFETCH(int, capability);
        QFETCH(bool, shown);
        m_host.facts.capability = static_cast<std::uint8_t>(capability);
        open();
        // isVisible() needs the audio page itself to be shown, so it is made current first.
        showAudioPage();
        QCOMPARE(find<QCheckBox>("micCheck")->isVisible(), shown);
        m_sheet->applyTwoWayAudioSettings(1, 1, 0);
        QCOMPARE(find<QCheckBox>("micCheck")->isVisible(), shown);
        QCOMPARE(find<QCheckBox>("micCheck")->isChecked(), true);
    }

    // A type-2 recorder: EXIT closes the sheet from either page without asking the recorder.
    void exitClosesWithoutSending_data()
    {
        QTest::addColumn<bool>("onAudioPage");
        QTest::newRow("stream page") << false;
        QTest::newRow("audio page") << true;
    }
    void exitClosesWithoutSending()
    {
        QFETCH(bool, onAudioPage);
        // Type 2 relabels the read buttons "EXIT" and the write buttons "SAVE" on both pages.
        m_host.facts.recorderType = 2;
        open().applyStreamSettings(0, 0, 1);
        for (const char* name : {"readStream", "readAudio"})
            QCOMPARE(find<QPushButton>(name)->text(), QStringLiteral("EXIT"));
        for (const char* name : {"writeStream", "writeAudio"})
            QCOMPARE(find<QPushButton>(name)->text(), QStringLiteral("SAVE"));
        if (onAudioPage) {
            showAudioPage();
            // Showing the audio page already sent a read. sentBefore is taken after that, so only
            // a request from EXIT would change the count.
            m_sheet->applyTwoWayAudioSettings(0, 0, 0);
        }
        const std::size_t sentBefore = m_host.sent.size();
        find<QPushButton>(onAudioPage ? "readAudio" : "readStream")->click();
        QCOMPARE(m_host.sent.size(), sentBefore);
        QCOMPARE(m_host.closedCount, 1);
        // EXIT hides the sheet and tells the host at once, but deletion waits for the
        // deferred-delete event that the next line processes.
        QVERIFY(!m_sheet.isNull() && !m_sheet->isVisible());  // deleted later, not at once
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_sheet.isNull());
    }

    void saveOnTypeTwoStillWrites()
    {
        m_host.facts.recorderType = 2;
        // On a type-2 recorder SAVE still writes like Write does, with the same payload, and does
        // not close the sheet.
        open().applyStreamSettings(1, 2, 0);
        find<QPushButton>("writeStream")->click();
        QCOMPARE(lastSent().type, std::uint16_t(87));
        QCOMPARE(lastSent().payload, words({1, 14, 2, 1, 0, 0, 0, 0}));
        QCOMPARE(m_host.closedCount, 0);
    }

    void closingTellsHostHidingDoesNot_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("escape key") << true;
    }
    void closingTellsHostHidingDoesNot()
    {
        QFETCH(bool, escape);
        open();
        // Hiding is not closing: the host is not told, and the sheet can be shown again.
        m_sheet->hide();
        QCOMPARE(m_host.closedCount, 0);
        m_sheet->showSheet();
        if (escape)
            QTest::keyClick(m_sheet.data(), Qt::Key_Escape);
        else
            QVERIFY(m_sheet->close());
        // The close box and the Escape key both notify the host exactly once, and both delete the
        // sheet later.
        QCOMPARE(m_host.closedCount, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_sheet.isNull());
        QVERIFY(m_host.sent.empty());
    }

    void sheetIsModelessOverItsOwner()
    {
        QWidget owner;
        // With an owner, the sheet is its own modeless window but keeps the owner as its parent
        // widget.
        m_sheet = new Setup(m_host, &owner);
        QVERIFY(!m_sheet->isModal());
        QVERIFY(m_sheet->isWindow());
        QCOMPARE(m_sheet->parentWidget(), &owner);
        // The sheet is deleted before the local owner goes out of scope, so cleanup finds the
        // pointer already null.
        delete m_sheet.data();
    }
};

} // namespace viewer::test

QTEST_MAIN(viewer::test::SetupSheetTest)
#include "SetupSheetTest.moc"
