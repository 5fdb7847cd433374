/*
 * Builds the small UTF-16 texts the pages show, from decimal numbers and skin captions joined by
 * one blank.
 */
#include "remotesetup/pages/PageText.h"

namespace vordel::remotesetup::pagetext {

std::u16string decimal(int value, int minDigits)
{
    const bool negative = value < 0;
    // Widened so that the lowest int has a magnitude too.
    long long magnitude = negative ? -static_cast<long long>(value) : value;
    std::u16string digits;
    // A do-while, so a value of 0 still yields "0".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    // The zeros go after the sign: decimal(-5, 3) gives "-005".
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), u'0');
    return negative ? u"-" + digits : digits;
}

std::u16string words(std::u16string_view first, std::u16string_view second)
{
    std::u16string text(first);
    text += u' ';
    text += second;
    return text;
}

std::u16string onOff(const SetupSkin& skin, bool on)
{
    return skin.caption(on ? kCaptionOn : kCaptionOff);
}

std::u16string cameraEntry(const SetupSkin& skin, int camera)
{
    // Cameras are counted from 0 inside the page and from 1 on screen.
    return words(skin.caption(kCaptionCamera), decimal(camera + 1));
}

std::u16string cameraGroup(std::u16string_view camera, int firstNumber, int lastNumber)
{
    return words(camera, u"[" + decimal(firstNumber) + u"-" + decimal(lastNumber) + u"]");
}

} // namespace vordel::remotesetup::pagetext
