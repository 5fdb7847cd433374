/*
 * Turns a page list into the pages a restore or push writes: selectPages parses the names, then
 * each page is checked against the document, and a page the document cannot supply either ends the
 * plan with an error or is dropped with a note.
 */
#include "configtool/PagePlan.h"

#include "configtool/PageCatalog.h"
#include "remotesetup/menu/MenuSection.h"

namespace vordel::configtool {

PagePlan PagePlan::choose(const ConfigDocument& document, std::string_view list)
{
    PagePlan plan;
    PageSelection selection = selectPages(list);
    if (!selection.error.empty()) {
        plan.error = selection.error;
        return plan;
    }
    // A non-empty list means the user named these pages, so a page the document lacks is an error
    // rather than a note.
    const bool named = !list.empty();
    for (const PageCodec* page : selection.pages) {
        std::string why;
        if (!page->availableIn(document.snapshot()))
            why = "not in the document (its sections did not arrive whole at the backup)";
        else if (page->name == "password" && !document.snapshot().passwordsIncluded)
            why = "the document holds no passwords (it was saved without --include-passwords)";
        if (why.empty()) {
            plan.pages.push_back(page);
        } else if (named) {
            plan.error = std::string(page->name) + ": " + why;
            return plan;
        } else {
            plan.notes.push_back(std::string(page->name) + ": left out, " + why);
        }
    }
    return plan;
}

} // namespace vordel::configtool
