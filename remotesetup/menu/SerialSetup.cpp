/*
 * Reads the recorder's serial settings out of their section byte by byte and turns the baud code
 * into bits per second.
 */
#include "remotesetup/menu/SerialSetup.h"

#include "remotesetup/menu/MenuLayout.h"

namespace vordel::remotesetup {

std::optional<SerialSetup> SerialSetup::decode(std::span<const std::uint8_t> section)
{
    // A short section yields no settings instead of a partial read; bytes 6 and 7 are not decoded.
    if (section.size() < kSize)
        return std::nullopt;
    namespace se = layout::serial;
    SerialSetup setup;
    setup.marker = section[se::kMarker];
    setup.baudCode = section[se::kBaud];
    setup.dataLength = section[se::kDataLength];
    setup.stopBits = section[se::kStopBits];
    setup.parity = section[se::kParity];
    setup.flowControl = section[se::kFlowControl];
    return setup;
}

std::uint32_t SerialSetup::baudRate() const
{
    // Codes 0..3 and 5 have no rate and give 0, like any code above 9.
    switch (baudCode) {
    case 4: return 9600;
    case 6: return 19200;
    case 7: return 38400;
    case 8: return 57600;
    case 9: return 115200;
    default: return 0;
    }
}

} // namespace vordel::remotesetup
