/*
 * Shows and edits the recorder's network stream settings: four type radio buttons (three fixed
 * presets and a custom choice), a quality list and a frame-rate list, with read and write buttons.
 * Choosing a preset loads its row of the preset table into the lists and locks them. Choosing
 * custom unlocks the lists without changing their entries. A stream reply through
 * applyStreamSettings selects the type, and a custom reply also stores its indexes in row 0. A
 * write sends the lists' current indexes with the chosen row's value A and value B.
 */
#include "viewer/setupsheet/SetupZAZ.h"

#include "viewer/setupsheet/ReadWriteButtons.h"
#include "viewer/setupsheet/SetupSheetHost.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace viewer {
namespace {

// The keys are in list order, so a list index is the quality value that is written and read.
constexpr std::array<std::string_view, kQualityCount> kQualityKeys{"NORMAL", "ENHANCED", "FINE", "SUPER FINE"};
constexpr std::uint8_t kExitSaveRecorder = 2;

} // namespace

SetupZAZ::SetupZAZ(SetupSheetHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("SetupZAZ"));
    const SetupRecorderFacts facts = m_host.recorderFacts();
    const bool exitSave = facts.recorderType == kExitSaveRecorder;

    auto* types = new QHBoxLayout;
    // On screen the buttons run 128K, 256K, 512K, then custom. Each is stored by its stream type,
    // so the custom button is type 0.
    types->addWidget(makeTypeButton(1, QStringLiteral("128K"), "radio128K"));
    types->addWidget(makeTypeButton(2, QStringLiteral("256K"), "radio256K"));
    types->addWidget(makeTypeButton(3, QStringLiteral("512K"), "radio512K"));
    types->addWidget(makeTypeButton(0, caption("CUSTOMIZE"), "radioCustomize"));

    auto* qualityLabel = new QLabel(caption("QUALITY"), this);
    qualityLabel->setObjectName(QStringLiteral("qualityLabel"));
    m_quality = new QComboBox(this);
    m_quality->setObjectName(QStringLiteral("qualityList"));
    for (std::string_view key : kQualityKeys)
        m_quality->addItem(caption(key));

    auto* frameRateLabel = new QLabel(caption("FRAME RATE"), this);
    frameRateLabel->setObjectName(QStringLiteral("frameRateLabel"));
    m_frameRate = new QComboBox(this);
    m_frameRate->setObjectName(QStringLiteral("frameRateList"));
    // The entries depend on the video standard, but indexes, not rates, are written.
    for (int rate : frameRatesFor(facts.videoStandard))
        m_frameRate->addItem(QString::number(rate));

    auto* lists = new QGridLayout;
    lists->addWidget(qualityLabel, 0, 0);
    lists->addWidget(m_quality, 0, 1);
    lists->addWidget(frameRateLabel, 1, 0);
    lists->addWidget(m_frameRate, 1, 1);

    const ReadWriteButtons readWrite =
        makeReadWriteButtons(this, caption(exitSave ? "EXIT" : "READ"), caption(exitSave ? "SAVE" : "WRITE"),
                             QStringLiteral("readStream"), QStringLiteral("writeStream"));
    m_read = readWrite.read;
    m_write = readWrite.write;
    connect(m_read, &QPushButton::clicked, this, [this] { onRead(); });
    connect(m_write, &QPushButton::clicked, this, [this] { onWrite(); });

    auto* page = new QVBoxLayout(this);
    page->addLayout(types);
    page->addLayout(lists);
    page->addStretch(1);
    page->addLayout(readWrite.row);
}

QRadioButton* SetupZAZ::makeTypeButton(std::uint32_t type, const QString& text, const char* name)
{
    auto* radio = new QRadioButton(text, this);
    radio->setObjectName(QString::fromLatin1(name));
    // at() throws for a type of 4 or more instead of writing past the array.
    m_typeButtons.at(type) = radio;
    if (type == 0)
        connect(radio, &QRadioButton::clicked, this, [this] { onCustomizeClicked(); });
    else
        connect(radio, &QRadioButton::clicked, this, [this, type] { onPresetClicked(type); });
    return radio;
}

QString SetupZAZ::caption(std::string_view key) const
{
    return m_host.caption("SETUP", key);
}

void SetupZAZ::applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type)
{
    // The type picks a row of the preset table and a radio button, and a
    // custom reply's indexes pick list entries. A reply outside them (type 4
    // and up, or a custom index past its list) would read past the table, so it
    // changes nothing: the page keeps what it showed and the sheet still opens.
    if (type >= kStreamTypeCount)
        return;
    if (type == 0 && (quality >= kQualityCount || frameRate >= kFrameRateCount))
        return;
    m_type = type;
    if (type == 0) {
        // Rows 1 to 3 keep their fixed indexes; only the custom row follows the recorder.
        m_presets[0].quality = quality;
        m_presets[0].frameRate = frameRate;
    }
    showType(type);
}

void SetupZAZ::showType(std::uint32_t type)
{
    // setChecked does not emit clicked, so no click handler runs and the lists are set below.
    m_typeButtons.at(type)->setChecked(true);
    // Example: type 2 (256K) has row {0, 14, 1, 1}, so quality shows NORMAL (index 0), frame rate
    // shows index 1, and both lists are disabled.
    selectPreset(type);
    setListsEnabled(type == 0);
}

void SetupZAZ::selectPreset(std::uint32_t type)
{
    const StreamPreset& row = m_presets.at(type);
    m_quality->setCurrentIndex(static_cast<int>(row.quality));
    m_frameRate->setCurrentIndex(static_cast<int>(row.frameRate));
}

void SetupZAZ::setListsEnabled(bool enabled)
{
    m_quality->setEnabled(enabled);
    m_frameRate->setEnabled(enabled);
}

void SetupZAZ::onPresetClicked(std::uint32_t type)
{
    m_type = type;
    selectPreset(type);
    setListsEnabled(false);
}

void SetupZAZ::onCustomizeClicked()
{
    m_type = 0;
    // The lists keep whatever the last preset or reply put in them. A write then sends those
    // indexes with row 0's value A and value B.
    setListsEnabled(true);
}

void SetupZAZ::onRead()
{
    if (m_host.recorderFacts().recorderType == kExitSaveRecorder) {
        emit closeRequested();
        return;
    }
    // The return value is ignored; whether the request goes out is up to the host.
    m_host.sendStreamSettingsRead();
}

void SetupZAZ::onWrite()
{
    // Example: 512K with the lists at 0 and 3 writes the words 0, 14, 3, 1, 0, 3, 0, 0. For a
    // preset the indexes are the ones selectPreset set, because the lists are locked.
    const SetupPayload payload =
        streamWritePayload(static_cast<std::uint32_t>(m_quality->currentIndex()),
                           static_cast<std::uint32_t>(m_frameRate->currentIndex()), m_presets.at(m_type), m_type);
    m_host.sendStreamSettingsWrite(payload);
}

} // namespace viewer
