/*
 * Gives the buzzer box caption, ON or OFF, from the shared page text.
 */
#include "remotesetup/pages/BuzzerPageLogic.h"

#include "remotesetup/pages/PageText.h"

namespace vordel::remotesetup {

std::u16string BuzzerPageLogic::boxText(const SetupSkin& skin, bool on)
{
    return pagetext::onOff(skin, on);
}

} // namespace vordel::remotesetup
