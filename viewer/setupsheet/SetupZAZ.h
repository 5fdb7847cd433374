#pragma once

#include "viewer/setupsheet/SetupPayloads.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string_view>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace viewer {

class SetupSheetHost;

// The "STREAM" page: a bit-rate preset ("128K", "256K", "512K") or a custom
// quality and frame rate, read from and written to the recorder.
class SetupZAZ final : public QWidget {
    Q_OBJECT
public:
    // Sets the texts and fills the lists for the recorder the host is logged in to.
    explicit SetupZAZ(SetupSheetHost& host, QWidget* parent = nullptr);

    // Stream settings reply: the received type becomes current, a custom type
    // also replaces row 0 of the preset table, then the type is shown. A reply
    // with a type or a custom index outside the lists changes nothing.
    void applyStreamSettings(std::uint32_t quality, std::uint32_t frameRate, std::uint32_t type);

    std::uint32_t currentType() const { return m_type; }
    const StreamPreset& preset(std::uint32_t type) const { return m_presets.at(type); }

signals:
    // The read button of a type-2 recorder ("EXIT") closes the sheet.
    void closeRequested();

private:
    QRadioButton* makeTypeButton(std::uint32_t type, const QString& text, const char* name);
    QString caption(std::string_view key) const;
    void showType(std::uint32_t type);
    void selectPreset(std::uint32_t type);
    void setListsEnabled(bool enabled);
    void onPresetClicked(std::uint32_t type);
    void onCustomizeClicked();
    void onRead();
    void onWrite();

    SetupSheetHost& m_host;
    std::array<StreamPreset, kStreamTypeCount> m_presets = defaultStreamPresets();
    std::uint32_t m_type = 0;
    std::array<QRadioButton*, kStreamTypeCount> m_typeButtons{};  // by stream type
    QComboBox* m_quality = nullptr;    // list 209
    QComboBox* m_frameRate = nullptr;  // list 211
    QPushButton* m_read = nullptr;     // 216
    QPushButton* m_write = nullptr;    // 217
};

} // namespace viewer
