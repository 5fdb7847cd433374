/*
 * Shows the site file's records in a CMagicList and lets the operator add, edit, delete, save and
 * choose one. The dialog owns each site through a unique_ptr in m_sites, and each list row stores
 * its record's address as its row parameter; selectedSite maps the selected row back through it.
 * Rows and records therefore have to stay paired, which fill, writeRow and onDelete keep. Editing
 * goes through the virtual runEditor, and nothing reaches the file until save runs, from SAVE or
 * from SELECT.
 */
#include "launcher/ui/CSiteSetup.h"

#include "launcher/core/LauncherSkin.h"
#include "launcher/core/MainButtons.h"
#include "launcher/core/SiteEditRules.h"
#include "launcher/registry/SiteRegistry.h"
#include "launcher/ui/CIPSetupDlg.h"
#include "launcher/ui/KeySwallower.h"
#include "launcher/ui/OperatorMessages.h"
#include "launcher/ui/SkinPictures.h"
#include "widgets/CMagicList.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vordel::launcher {
namespace {

namespace c = captions;

// Colours 0x00BBGGRR of the site list.
constexpr std::uint32_t kTextNavy = 0x00800000;
constexpr std::uint32_t kBackgroundIvory = 0x00F0FBFF;
constexpr std::uint32_t kSelectedBlack = 0x00000000;
constexpr std::uint32_t kSelectedLightGreen = 0x00C0DCC0;

} // namespace

CSiteSetup::CSiteSetup(const LauncherSkin& skin, OperatorMessages& messages, const SiteRegistry& registry,
                       QWidget* parent)
    : QDialog(parent), m_skin(skin), m_messages(messages), m_registry(registry),
      m_variant(variantForSkinCode(skin.skinCode())), m_list(new widgets::CMagicList(this))
{
    setObjectName(QStringLiteral("CSiteSetup"));
    new KeySwallower(this, KeySwallower::Space::Pass);
    setWindowTitle(dialogTitle(skin, kNameSetupTitle));

    SiteLoad load = registry.loadAll();
    for (SiteRecord& site : load.sites)
        m_sites.push_back(std::make_unique<SiteRecord>(std::move(site)));

    auto* group = new QGroupBox(captionText(skin, c::kSiteGroup), this);
    group->setObjectName(QStringLiteral("Group1057"));
    m_list->setObjectName(QStringLiteral("List1050"));
    m_list->attach(0);
    m_list->setColours(fromColorRef(kTextNavy), fromColorRef(kBackgroundIvory), fromColorRef(kBackgroundIvory));
    m_list->setSelectionColours(fromColorRef(kSelectedBlack), fromColorRef(kSelectedLightGreen),
                                fromColorRef(kSelectedLightGreen));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setShowSelectionAlways(true);
    QStringList titles;
    for (const Caption& column : c::kSiteColumns)
        titles << captionText(skin, column);
    m_list->insertColumns(titles.join(QLatin1Char(',')), c::kSiteColumnWidths);
    // The width is the frame on both sides, plus 4, plus every column; e.g. a 1-pixel frame and
    // columns summing to 500 give 506.
    int listWidth = 2 * m_list->frameWidth() + 4;
    for (const int width : c::kSiteColumnWidths)
        listWidth += width;
    m_list->setMinimumSize(listWidth, 260);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);

    struct ButtonSetup {
        int id;
        const Caption& caption;
        void (CSiteSetup::*action)();
    };
    // Save and Cancel get no action here: save returns bool and reject belongs to QDialog, so
    // neither fits the member pointer type; both are connected by ID below.
    const ButtonSetup left[] = {{1051, c::kNewSite, &CSiteSetup::onNewSite},
                                {1052, c::kUpdate, &CSiteSetup::onUpdate},
                                {1053, c::kDelete, &CSiteSetup::onDelete},
                                {1056, c::kSave, nullptr}};
    const ButtonSetup right[] = {{1054, c::kSelect, &CSiteSetup::onOk}, {1055, c::kCancel, nullptr}};
    auto* buttons = new QHBoxLayout;
    // The lambda is generic, so the same code takes the four-entry and the two-entry array.
    auto addButtons = [&](const auto& setups) {
        for (const ButtonSetup& setup : setups) {
            auto* button = new QPushButton(captionText(skin, setup.caption), this);
            button->setObjectName(QStringLiteral("Button%1").arg(setup.id));
            button->setAutoDefault(false);
            button->setMinimumWidth(std::max(100, button->sizeHint().width()));
            if (setup.action)
                connect(button, &QPushButton::clicked, this, setup.action);
            buttons->addWidget(button);
        }
    };
    addButtons(left);
    buttons->addStretch(1);
    addButtons(right);
    // button() looks buttons up by object name, so it only works after addButtons has created
    // them.
    connect(button(1056), &QPushButton::clicked, this, [this] { save(); });
    connect(button(1055), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    fill();
    m_list->setFocus();
    // A load error is shown only once the dialog is built and filled; the list still holds
    // whatever loadAll returned.
    if (load.error)
        m_messages.show(this, QString::fromStdString(load.error->message));
}

CSiteSetup::~CSiteSetup() = default;

QPushButton* CSiteSetup::button(int id) const
{
    return findChild<QPushButton*>(QStringLiteral("Button%1").arg(id));
}

namespace {

QStringList rowTexts(const SiteRecord& site)
{
    QStringList texts;
    for (const std::u16string& text : siteRowTexts(site))
        texts << toQString(text);
    return texts;
}

} // namespace

void CSiteSetup::writeRow(int row, const SiteRecord& site)
{
    const QStringList texts = rowTexts(site);
    // Only the cell texts change; the row parameter keeps pointing at the same record, which
    // onUpdate changed in place.
    for (qsizetype column = 0; column < texts.size(); ++column)
        m_list->setCell(texts[column], static_cast<int>(column), row);
}

void CSiteSetup::fill()
{
    // The whole list is rebuilt from m_sites, so any selection is cleared.
    m_list->deleteAll();
    for (const auto& site : m_sites) {
        const int row = m_list->addRow(rowTexts(*site));
        m_list->setRowParam(row, reinterpret_cast<std::intptr_t>(site.get()));
    }
}

SiteRecord* CSiteSetup::selectedSite() const
{
    const int row = m_list->selectedRow();
    // A negative row means nothing is selected, which gives nullptr.
    return row < 0 ? nullptr : reinterpret_cast<SiteRecord*>(m_list->rowParam(row));
}

SiteRecord CSiteSetup::withDefaultPort(SiteRecord record) const
{
    // A record with port 0 opens in the editor with the variant's default port, not 0.
    if (record.port == 0)
        record.port = defaultNewSitePort(m_variant);
    return record;
}

std::optional<SiteRecord> CSiteSetup::runEditor(const SiteRecord& record)
{
    // exec runs the editor modally, so this call returns only once the editor has been closed.
    CIPSetupDlg editor(m_skin, m_messages, record, this);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.record();
}

void CSiteSetup::onNewSite()
{
    m_chosen = SiteRecord::blank();
    if (const std::optional<SiteRecord> edited = runEditor(withDefaultPort(m_chosen)))
        m_sites.push_back(std::make_unique<SiteRecord>(edited->usable() ? *edited : SiteRecord::none()));
    // Rebuilding puts a newly added site at the end of the list; when the editor was cancelled,
    // nothing is added and the rows are simply rewritten.
    fill();
}

void CSiteSetup::onUpdate()
{
    SiteRecord* site = selectedSite();
    if (site == nullptr)
        return;
    // The row is read before the modal editor runs; it is the row writeRow rewrites afterwards.
    const int row = m_list->selectedRow();
    const std::optional<SiteRecord> edited = runEditor(withDefaultPort(*site));
    // A cancelled or unusable edit leaves both the record and its row untouched.
    if (!edited || !edited->usable())
        return;
    *site = *edited;
    writeRow(row, *site);
}

void CSiteSetup::onDelete()
{
    SiteRecord* site = selectedSite();
    if (site == nullptr)
        return;
    const int row = m_list->selectedRow();
    // Erasing destroys the owned record, and deleteRow follows at once, so no row is left holding
    // the freed address.
    std::erase_if(m_sites, [site](const auto& owned) { return owned.get() == site; });
    m_list->deleteRow(row);
}

bool CSiteSetup::save()
{
    std::vector<SiteRecord> sites;
    sites.reserve(m_sites.size());
    // Records are copied in m_sites order, which is the order saveAll writes the sections DVR1,
    // DVR2, and so on.
    for (const auto& site : m_sites)
        sites.push_back(*site);
    // On failure the error text is shown and false is returned, so onOk keeps the dialog open.
    if (const auto error = m_registry.saveAll(sites)) {
        m_messages.show(this, QString::fromStdString(error->message)
                                  + QStringLiteral("\nThe site file was left as it was."));
        return false;
    }
    return true;
}

void CSiteSetup::onOk()
{
    const SiteRecord* site = selectedSite();
    if (site == nullptr) {
        m_messages.show(this, captionText(m_skin, c::kNoSiteSelected));
        return;
    }
    // m_chosen is set before saving, so if the save fails it already holds this site even though
    // the dialog stays open.
    m_chosen = *site;
    if (save())
        accept();
}

} // namespace vordel::launcher
