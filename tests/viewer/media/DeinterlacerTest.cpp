/*
 * Checks a row-based comb repair on pictures of three-byte pixels. Fixed cases pin down which rows
 * may change, when a pixel counts as comb, and what value it gets. Random cases require the
 * Deinterlacer class to give byte-for-byte what deinterlaceReference gives. Each row takes
 * deinterlaceStride(width) bytes, so padding bytes are compared too. The last tests reuse one
 * instance across many sizes, and give an instance a width above its constructor limit, which must
 * leave the picture untouched.
 */
#include "viewer/media/Deinterlacer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace viewer {
namespace {

// A test picture laid out the way the code under test reads it: rows are deinterlaceStride(width)
// bytes apart, each pixel is three bytes, and padding bytes get the same fill as the rest.
struct Picture {
    std::size_t width;
    std::size_t height;
    std::vector<std::uint8_t> bytes;

    Picture(std::size_t w, std::size_t h, std::uint8_t fill = 0)
        : width(w), height(h), bytes(deinterlaceStride(w) * h, fill) {}
    std::uint8_t* pixel(std::size_t x, std::size_t y) { return bytes.data() + y * deinterlaceStride(width) + x * 3; }
    void setRow(std::size_t y, std::uint8_t value)
    {
        for (std::size_t x = 0; x < width; ++x)
            std::fill_n(pixel(x, y), 3, value);
    }
    // Copies only the width * 3 pixel bytes of row y and leaves out the stride padding, so row
    // comparisons ignore what the padding holds.
    std::vector<std::uint8_t> row(std::size_t y) const
    {
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(y * deinterlaceStride(width));
        return {begin, begin + static_cast<std::ptrdiff_t>(width * 3)};
    }
};

Picture randomPicture(std::size_t w, std::size_t h, std::mt19937& random)
{
    Picture picture(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    // The padding is filled as well, so a byte compare against the reference also catches writes
    // past the pixels.
    for (auto& b : picture.bytes)
        b = static_cast<std::uint8_t>(byte(random));
    return picture;
}

// Even rows bright, odd rows dark with noise: the interlacing comb.
Picture combPicture(std::size_t w, std::size_t h, std::mt19937& random)
{
    Picture picture(w, h);
    std::uniform_int_distribution<int> noise(0, 40);
    // Even rows land in 200..220, because noise / 2 is at most 20, and odd rows land in 0..40.
    // That puts every odd row between two even rows far enough apart to read as comb.
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                picture.pixel(x, y)[k] = static_cast<std::uint8_t>(y % 2 == 0 ? 200 + noise(random) / 2 : noise(random));
    return picture;
}

// Runs the reference function and a fresh Deinterlacer on two copies of the same picture; the
// caller compares the byte vectors afterwards.
void runBoth(Picture& reference, Picture& fast)
{
    deinterlaceReference(reference.bytes.data(), reference.width, reference.height);
    Deinterlacer deinterlacer(720);
    deinterlacer.apply(fast.bytes.data(), fast.width, fast.height);
}

TEST(MediaDeinterlace, FirstEvenAndLastRowsNeverChange)
{
    std::mt19937 random(7);
    // Height 6 ends on an odd row and height 7 on an even one, so the last row is checked in both
    // parities.
    for (const std::size_t height : {6u, 7u, 480u}) {
        const Picture before = combPicture(640, height, random);
        Picture after = before;
        Deinterlacer(720).apply(after.bytes.data(), after.width, after.height);
        for (std::size_t y = 0; y < height; y += 2)
            EXPECT_EQ(after.row(y), before.row(y)) << "row " << y;
        EXPECT_EQ(after.row(height - 1), before.row(height - 1));
        // The comb must still be repaired somewhere, or the unchanged rows would prove nothing.
        EXPECT_NE(after.bytes, before.bytes);
    }
}

TEST(MediaDeinterlace, CombIsRepairedWithTheAverageOfTheRowsAround)
{
    Picture picture(8, 7);
    for (std::size_t y = 0; y < 7; ++y)
        picture.setRow(y, y % 2 == 0 ? 200 : 0);
    picture.setRow(2, 100);  // averages: row 1 = (200 + 100) / 2, row 3 = (100 + 200) / 2
    Deinterlacer(720).apply(picture.bytes.data(), 8, 7);
    EXPECT_EQ(picture.row(1), std::vector<std::uint8_t>(24, 150));
    EXPECT_EQ(picture.row(3), std::vector<std::uint8_t>(24, 150));
    // Row 5 lies between two rows of 200, so it becomes 200.
    EXPECT_EQ(picture.row(5), std::vector<std::uint8_t>(24, 200));
}

TEST(MediaDeinterlace, ALoneCombPixelIsKeptAndTwoNeighboursAreRepaired)
{
    Picture picture(6, 3, 100);
    std::fill_n(picture.pixel(1, 1), 3, 0);  // alone in its row
    Picture pair = picture;
    std::fill_n(pair.pixel(2, 1), 3, 0);     // now 1 and 2 are neighbours
    Deinterlacer(720).apply(picture.bytes.data(), 6, 3);
    Deinterlacer(720).apply(pair.bytes.data(), 6, 3);
    // The lone zero pixel stays 0. The two neighbouring zeros, both between rows of 100, become
    // (100 + 100) / 2 = 100, so a repair needs a comb neighbour in the same row.
    EXPECT_EQ(picture.pixel(1, 1)[0], 0);
    EXPECT_EQ(pair.pixel(1, 1)[0], 100);
    EXPECT_EQ(pair.pixel(2, 1)[0], 100);
}

TEST(MediaDeinterlace, CombValueMustExceed400)
{
    // Blue only: d(0) = 20 x 20 = 400 is not a comb; 21 x 21 = 441 is.
    for (const auto& [step, repaired] : {std::pair{20, false}, std::pair{21, true}}) {
        Picture picture(4, 3);
        for (std::size_t x = 0; x < 4; ++x) {
            picture.pixel(x, 0)[0] = static_cast<std::uint8_t>(50 + step);
            picture.pixel(x, 1)[0] = 50;
            picture.pixel(x, 2)[0] = static_cast<std::uint8_t>(50 + step);
        }
        Deinterlacer(720).apply(picture.bytes.data(), 4, 3);
        // With step 21 every pixel of row 1 is comb and has comb neighbours, so each becomes (71 +
        // 71) / 2 = 71. With step 20, row 1 keeps 50.
        EXPECT_EQ(picture.pixel(0, 1)[0], repaired ? 50 + step : 50) << step;
    }
}

TEST(MediaDeinterlace, FastMatchesTheReferenceOnRandomAndCombPictures)
{
    std::mt19937 random(2024);
    // The 1 x 1, one-column and few-row sizes exercise the edges. Width 641 is odd and wider than
    // 640, but still within the 720 the instance accepts.
    const std::pair<std::size_t, std::size_t> sizes[] = {{1, 1}, {1, 5}, {2, 3}, {3, 4}, {5, 7},
                                                        {13, 9}, {64, 48}, {641, 11}, {640, 480}};
    for (const auto& [w, h] : sizes) {
        for (int kind = 0; kind < 2; ++kind) {
            Picture reference = kind == 0 ? randomPicture(w, h, random) : combPicture(w, h, random);
            Picture fast = reference;
            runBoth(reference, fast);
            EXPECT_EQ(fast.bytes, reference.bytes) << w << "x" << h << " kind " << kind;
        }
    }
}

// One instance over pictures of every small size, wide ones first, so that
// buffers left over from a wider picture would show.
TEST(MediaDeinterlace, OneInstanceMatchesTheReferenceAcrossSizes)
{
    std::mt19937 random(31);
    Deinterlacer deinterlacer(720);
    for (std::size_t w : {720u, 700u, 641u, 640u, 33u})
        for (int kind = 0; kind < 2; ++kind) {
            Picture reference = kind == 0 ? randomPicture(w, 9, random) : combPicture(w, 9, random);
            Picture fast = reference;
            deinterlaceReference(reference.bytes.data(), w, 9);
            deinterlacer.apply(fast.bytes.data(), w, 9);
            ASSERT_EQ(fast.bytes, reference.bytes) << w;
        }
    // Counts down from 20, and the loop ends when w wraps to 0. Heights 1..9 alternate random and
    // comb pictures by the parity of w + h.
    for (std::size_t w = 20; w >= 1; --w)
        for (std::size_t h = 1; h <= 9; ++h) {
            Picture reference = (w + h) % 2 ? randomPicture(w, h, random) : combPicture(w, h, random);
            Picture fast = reference;
            deinterlaceReference(reference.bytes.data(), w, h);
            deinterlacer.apply(fast.bytes.data(), w, h);
            ASSERT_EQ(fast.bytes, reference.bytes) << w << "x" << h;
        }
}

TEST(MediaDeinterlace, WiderThanTheBuffersIsLeftAlone)
{
    std::mt19937 random(1);
    const Picture before = combPicture(16, 6, random);
    Picture after = before;
    // The instance is built for width 8 and given width 16; the picture must come back unchanged.
    Deinterlacer(8).apply(after.bytes.data(), 16, 6);
    EXPECT_EQ(after.bytes, before.bytes);
}

} // namespace
} // namespace viewer
