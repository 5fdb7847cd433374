#pragma once

#include "launcher/registry/ConnectionAddress.h"
#include "launcher/registry/SiteRecord.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace vordel::widgets {
class CMagicList;
}

namespace vordel::launcher {

class LauncherSkin;
class OperatorMessages;
class SiteRegistry;

// The site list behind "IP SETUP": the sites of the site file in a list,
// buttons to add, edit, delete and save them, and OK to choose the selected
// one (which saves the list too). Changes not saved are lost on CANCEL.
class CSiteSetup : public QDialog {
    Q_OBJECT
public:
    CSiteSetup(const LauncherSkin& skin, OperatorMessages& messages, const SiteRegistry& registry, QWidget* parent);
    ~CSiteSetup() override;

    // The site chosen with OK.
    const SiteRecord& chosenSite() const { return m_chosen; }
    const std::vector<std::unique_ptr<SiteRecord>>& sites() const { return m_sites; }
    widgets::CMagicList* list() const { return m_list; }
    QPushButton* button(int id) const;

protected:
    // Runs the connection editor on `record`; the edited site when it ended with OK.
    virtual std::optional<SiteRecord> runEditor(const SiteRecord& record);

private:
    void fill();
    void writeRow(int row, const SiteRecord& site);
    SiteRecord* selectedSite() const;
    SiteRecord withDefaultPort(SiteRecord record) const;
    bool save();
    void onNewSite();
    void onUpdate();
    void onDelete();
    void onOk();

    const LauncherSkin& m_skin;
    OperatorMessages& m_messages;
    const SiteRegistry& m_registry;
    LauncherVariant m_variant;
    std::vector<std::unique_ptr<SiteRecord>> m_sites;  // rows point at these
    SiteRecord m_chosen;
    widgets::CMagicList* m_list;
};

} // namespace vordel::launcher
