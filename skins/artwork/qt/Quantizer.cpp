/*
 * Turns an image into an 8-bit indexed bitmap of at most 256 colours, and back. quantize counts
 * each 24-bit colour, first gives each requested exact colour that occurs its own palette entry,
 * then either keeps every remaining colour or, when they don't fit, splits them by median cut into
 * as many boxes as entries remain and uses each box's pixel-weighted mean. The indexOf map sends
 * every source colour to its entry and so builds the pixel array; toQImage looks each index back
 * up in the palette.
 */
#include "skins/artwork/qt/Quantizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace vordel::artwork {

namespace {

// A distinct colour with its pixel count; medianCut reorders these, but only inside one box's
// range.
struct Colour {
    std::uint32_t rgb;
    std::uint32_t count;
};

// Channel 0 is red, 1 green, 2 blue: for 0x123456, channel 1 is 0x34.
int channel(std::uint32_t rgb, int c)
{
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

// A half-open range [begin, end) of the colour list; splits sort only inside their range, so boxes
// stay contiguous and disjoint.
struct Box {
    std::size_t begin;
    std::size_t end;

    // Widest channel and its spread over the colours of the box.
    std::pair<int, int> widest(const std::vector<Colour>& colours) const
    {
        std::array<int, 3> lo{255, 255, 255};
        std::array<int, 3> hi{0, 0, 0};
        for (std::size_t i = begin; i < end; ++i) {
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], channel(colours[i].rgb, c));
                hi[c] = std::max(hi[c], channel(colours[i].rgb, c));
            }
        }
        // The strict comparison gives ties to the lower channel, so red wins over an equal green
        // or blue.
        int best = 0;
        for (int c = 1; c < 3; ++c) {
            if (hi[c] - lo[c] > hi[best] - lo[best])
                best = c;
        }
        return {best, hi[best] - lo[best]};
    }
};

std::uint32_t boxMean(const std::vector<Colour>& colours, const Box& box)
{
    std::array<std::uint64_t, 3> sum{};
    std::uint64_t weight = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c)
            sum[c] += std::uint64_t(channel(colours[i].rgb, c)) * colours[i].count;
        weight += colours[i].count;
    }
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c)
        rgb = (rgb << 8) | std::uint32_t((sum[c] + weight / 2) / weight);
    return rgb;
}

std::vector<Box> medianCut(std::vector<Colour>& colours, std::size_t boxes)
{
    std::vector<Box> result{{0, colours.size()}};
    while (result.size() < boxes) {
        // Split the box with the widest spread weighted by its pixel count.
        std::size_t pick = result.size();
        std::uint64_t bestScore = 0;
        for (std::size_t b = 0; b < result.size(); ++b) {
            if (result[b].end - result[b].begin < 2)
                continue;
            std::uint64_t pixels = 0;
            for (std::size_t i = result[b].begin; i < result[b].end; ++i)
                pixels += colours[i].count;
            const auto [axis, spread] = result[b].widest(colours);
            (void)axis;
            // Squared spread times pixels: a 1000-pixel box of spread 20 (400000) is split before
            // a 10-pixel box of spread 100 (100000).
            const std::uint64_t score = std::uint64_t(spread) * std::uint64_t(spread) * pixels;
            // The second test takes the first splittable box even when every score is 0.
            if (score > bestScore || pick == result.size()) {
                bestScore = score;
                pick = b;
            }
        }
        // No box has two colours left, so fewer boxes than asked are returned.
        if (pick == result.size())
            break;
        Box& box = result[pick];
        const int axis = box.widest(colours).first;
        std::sort(colours.begin() + std::ptrdiff_t(box.begin), colours.begin() + std::ptrdiff_t(box.end),
                  [axis](const Colour& a, const Colour& b) { return channel(a.rgb, axis) < channel(b.rgb, axis); });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        std::uint64_t running = 0;
        // The walk stops once half the pixels lie below the cut, and never passes end - 1, so both
        // halves keep a colour: counts 1, 1, 6 cut after the second.
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            running += colours[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        const Box upper{cut, box.end};
        // box.end is set before push_back, which may reallocate and invalidate the reference.
        box.end = cut;
        result.push_back(upper);
    }
    return result;
}

} // namespace

platform::Bitmap quantize(const QImage& source, const std::vector<std::uint32_t>& exact)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<std::uint32_t, std::uint32_t> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++histogram[row[x] & 0xFFFFFFu];
    }

    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    for (const std::uint32_t key : exact) {
        // Erasing keeps exact colours out of median cut; a duplicate in exact erases nothing the
        // second time, so it gets one entry.
        if (histogram.erase(key) != 0) {
            indexOf[key] = std::uint8_t(palette.size());
            palette.push_back(key);
        }
    }
    std::vector<Colour> colours;
    colours.reserve(histogram.size());
    for (const auto& [rgb, count] : histogram)
        colours.push_back({rgb, count});
    // Sorting by value makes the result independent of the hash map's iteration order.
    std::sort(colours.begin(), colours.end(), [](const Colour& a, const Colour& b) { return a.rgb < b.rgb; });

    const std::size_t room = 256 - palette.size();
    auto keepClearOfKeys = [&exact](std::uint32_t rgb) {
        // A shade that equals a key colour would turn transparent: move it by one step of blue.
        while (std::find(exact.begin(), exact.end(), rgb) != exact.end())
            rgb ^= 0x000001u;
        return rgb;
    };
    // Colours equal to a key were erased above, so these need no adjustment.
    if (colours.size() <= room) {
        for (const Colour& colour : colours) {
            indexOf[colour.rgb] = std::uint8_t(palette.size());
            palette.push_back(colour.rgb);
        }
    } else {
        for (const Box& box : medianCut(colours, room)) {
            const std::uint8_t index = std::uint8_t(palette.size());
            palette.push_back(keepClearOfKeys(boxMean(colours, box)));
            for (std::size_t i = box.begin; i < box.end; ++i)
                indexOf[colours[i].rgb] = index;
        }
    }

    platform::Bitmap bitmap;
    bitmap.format = platform::Bitmap::Format::Indexed8;
    bitmap.width = image.width();
    bitmap.height = image.height();
    bitmap.stride = image.width();
    for (const std::uint32_t rgb : palette)
        bitmap.palette.push_back(0xFF000000u | rgb);
    bitmap.pixels.resize(std::size_t(bitmap.width) * std::size_t(bitmap.height));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            bitmap.pixels[std::size_t(y) * std::size_t(bitmap.width) + std::size_t(x)] = indexOf.at(row[x] & 0xFFFFFFu);
    }
    return bitmap;
}

QImage toQImage(const platform::Bitmap& bitmap)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x)
            row[x] = bitmap.palette[bitmap.pixels[std::size_t(y) * std::size_t(bitmap.stride) + std::size_t(x)]];
    }
    return image;
}

} // namespace vordel::artwork
