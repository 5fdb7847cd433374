#pragma once

#include "remotesetup/pages/SetupPageLogic.h"

namespace vordel::remotesetup {

// The logic of a page that is not written yet: it reads and writes nothing,
// so its UPDATE never comes on.
class PlaceholderPageLogic final : public SetupPageLogic {
public:
    using SetupPageLogic::SetupPageLogic;

protected:
    int readPage(const CWork&) override { return 1; }
    void loadWorkingCopy() override {}
    void commitWorkingCopy() override {}
    int writePage(CWork&) override { return 0; }
};

} // namespace vordel::remotesetup
