/*
 * Lays out the playback panel's ten buttons at 20400 to 20436 in steps of 4, and maps each button
 * to a key code by its slot in kCodes. Every click with a known code is sent through the host.
 */
#include "viewer/panels/SetupPlay.h"

#include "viewer/panels/PanelHost.h"

#include <array>

namespace viewer {
namespace {

constexpr std::array<std::uint16_t, 10> kCodes{0x0203, 0x0207, 0x0205, 0x0208, 0x0204,
                                               0x0206, 0x0202, 0x0112, 0x0209, 0x020A};
constexpr std::uint32_t kFirst = 20400;

} // namespace

SetupPlay::SetupPlay(QWidget* view, PanelHost& host) : SkinPanel(view, host, kBackground)
{
    setObjectName(QStringLiteral("SetupPlay"));
    std::vector<ButtonSetup> setups;
    for (std::uint32_t id = kFirst; id < kFirst + 4 * kCodes.size(); id += 4)
        setups.push_back({id});
    build(setups);
}

std::uint16_t SetupPlay::keyCodeOf(std::uint32_t id)
{
    // Ids below the range, between steps or past the table give 0. Example: 20428 → slot 7 →
    // 0x0112.
    if (id < kFirst || (id - kFirst) % 4 != 0 || (id - kFirst) / 4 >= kCodes.size())
        return 0;
    return kCodes[(id - kFirst) / 4];
}

void SetupPlay::onClick(std::uint32_t id)
{
    const std::uint16_t code = keyCodeOf(id);
    if (code == 0)
        return;
    host().sendKey(code);
    // The stop key still sends its code before the panel hides.
    if (id == kStop)
        hide();
}

} // namespace viewer
