/*
 * Tests the BLDAPI C entry points over real files. The first fixture writes packs to a per-process
 * temporary folder and checks each result code of BLDAPI_Initialize. It checks that a failed open
 * leaves nothing readable, and that opens and releases are counted, so the pack closes with its
 * last user. The second fixture opens the shipped ResQM.dll once per suite by bare name and checks
 * the artwork's layout: sizes, positions, the four-state buttons and the transparency keys.
 * Pictures returned through the interface are owned by the caller and released through BitmapPtr.
 */
#include "tests/libs/BitmapPackLib/PackTestSupport.h"

#include "linkapi/BLDAPI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using BitmapPtr = std::unique_ptr<platform::Bitmap>;

std::u16string wide(const std::string& text)
{
    // Widens each char to one UTF-16 unit, so it holds only for ASCII paths.
    return std::u16string(text.begin(), text.end());
}

std::uint32_t initialize(const std::string& file)
{
    return BLDAPI_Initialize(wide(file).c_str(), 1);
}

struct Button {
    std::array<BitmapPtr, 4> pictures;
};

// The returned handles are taken into BitmapPtr, so the caller owns all four pictures. The array
// starts null, so any output left unwritten stays empty.
Button button(std::uint32_t id)
{
    std::array<HBITMAP, 4> raw{};
    BLDAPI_GetBtnResourceBitmapHandle(id, &raw[0], &raw[1], &raw[2], &raw[3]);
    Button b;
    for (std::size_t i = 0; i < 4; ++i)
        b.pictures[i].reset(raw[i]);
    return b;
}

std::optional<platform::Rect> rect(std::uint32_t id)
{
    // A sentinel distinguishes "not found" from a real rectangle, because BLDAPI_GetResourceRect
    // gives no status. A pack rectangle equal to the sentinel would read as absent.
    constexpr platform::Rect preset{-1, -2, -3, -4};
    platform::Rect r = preset;
    BLDAPI_GetResourceRect(id, &r);
    if (r == preset)
        return std::nullopt;
    return r;
}

// ---- opening --------------------------------------------------------------------

class BitmapPackOpen : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("BitmapPackOpen-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        // Releases whatever the test opened. A release without an open is not counted, so tests
        // that never open successfully are unaffected.
        BLDAPI_UnInitialize();
        std::filesystem::remove_all(m_dir);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path file = m_dir / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file.string();
    }

    std::filesystem::path m_dir;
};

TEST_F(BitmapPackOpen, EveryFailureHasItsOwnCodeAndLeavesNoPackBehind)
{
    std::vector<std::uint8_t> truncated = packtest::samplePack();
    truncated.resize(truncated.size() - 10);
    std::vector<std::uint8_t> corrupted = packtest::samplePack();
    corrupted[corrupted.size() / 2] ^= 0x10;
    // Starts like an executable rather than a pack, so it must fail on the magic (code 2), not on
    // its size.
    std::vector<std::uint8_t> foreign = {'M', 'Z', 0x90, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    std::filesystem::create_directories(m_dir / "folder.dll");

    struct Case {
        const char* what;
        std::string file;
        std::uint32_t code;
    };
    // Codes: 1 missing, 2 bad magic, 4 truncated, 5 checksum, 7 empty name, 8 a folder. A bare
    // name is looked up beside the library, so the last case is also "missing".
    const Case cases[] = {
        {"missing", (m_dir / "nothing.dll").string(), 1},
        {"bad magic", write("foreign.dll", foreign), 2},
        {"truncated", write("truncated.dll", truncated), 4},
        {"corrupted", write("corrupted.dll", corrupted), 5},
        {"empty name", "", 7},
        {"a folder", (m_dir / "folder.dll").string(), 8},
        {"missing beside the library", "NoSuchPack.dll", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initialize(c.file), c.code) << c.what;
        // After every failure, nothing is readable and the product id reads 0, the value for no
        // pack.
        EXPECT_FALSE(rect(30100).has_value()) << c.what;
        EXPECT_EQ(BLDAPI_GetResourceBitmapHandle(10001), nullptr) << c.what;
        EXPECT_EQ(BLDAPI_GetCompanyProductID(), 0u) << c.what;
    }
    // A null name gives the same code as an empty name.
    EXPECT_EQ(BLDAPI_Initialize(nullptr, 1), 7u);
}

TEST_F(BitmapPackOpen, AbsolutePathOpensAndUninitializeForgetsThePack)
{
    ASSERT_EQ(initialize(write("good.dll", packtest::samplePack())), 0u);
    EXPECT_EQ(rect(30100), (platform::Rect{1, 2, 3, 4}));
    EXPECT_EQ(BLDAPI_GetCompanyProductID(), 77u);
    BitmapPtr bitmap(BLDAPI_GetResourceBitmapHandle(10001));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, 40);

    // A later failure keeps the pack that is open.
    EXPECT_EQ(initialize((m_dir / "nothing.dll").string()), 1u);
    // The failed open did not replace or close the pack already open, nor change its count. The
    // single release below closes it.
    EXPECT_TRUE(rect(30100).has_value());

    BLDAPI_UnInitialize();
    EXPECT_FALSE(rect(30100).has_value());
    EXPECT_EQ(BLDAPI_GetResourceBitmapHandle(10001), nullptr);
    const Button none = button(20000);
    for (const BitmapPtr& picture : none.pictures)
        EXPECT_EQ(picture, nullptr);
}

// Controls of one process share the pack: it closes with its last user, and
// neither a failed open nor a release without an open counts.
TEST_F(BitmapPackOpen, ThePackStaysOpenUntilItsLastUserReleasesIt)
{
    const std::string good = write("good.dll", packtest::samplePack());
    const std::string missing = (m_dir / "nothing.dll").string();
    enum class Step { Open, FailedOpen, Release };
    struct Case {
        const char* what;
        // The bool is the state expected after the step, checked against both the rectangle and
        // the product id.
        std::vector<std::pair<Step, bool>> steps;  // the step, then whether the pack is open
    };
    const Case cases[] = {
        {"second user outlives the first",
         {{Step::Open, true}, {Step::Open, true}, {Step::Release, true}, {Step::Release, false}}},
        {"three users, a new one joins while two remain",
         {{Step::Open, true}, {Step::Open, true}, {Step::Release, true}, {Step::Open, true},
          {Step::Release, true}, {Step::Release, false}}},
        {"a failed open takes no reference",
         {{Step::Open, true}, {Step::FailedOpen, true}, {Step::Release, false}}},
        {"a release without an open is not remembered",
         {{Step::Release, false}, {Step::Open, true}, {Step::Release, false}}},
        {"reopened after the last release",
         {{Step::Open, true}, {Step::Release, false}, {Step::Open, true}, {Step::Release, false}}},
    };
    for (const Case& c : cases) {
        int index = 0;
        // The cases run one after another in the same process, so each must end fully released for
        // the next to start from zero users.
        for (const auto& [step, open] : c.steps) {
            switch (step) {
            case Step::Open: EXPECT_EQ(initialize(good), 0u) << c.what; break;
            case Step::FailedOpen: EXPECT_EQ(initialize(missing), 1u) << c.what; break;
            case Step::Release: BLDAPI_UnInitialize(); break;
            }
            EXPECT_EQ(rect(30100).has_value(), open) << c.what << ", step " << index;
            EXPECT_EQ(BLDAPI_GetCompanyProductID(), open ? 77u : 0u) << c.what << ", step " << index;
            ++index;
        }
        EXPECT_FALSE(rect(30100).has_value()) << c.what << ": every case ends closed";
    }
}

TEST_F(BitmapPackOpen, UnknownNumbersGiveNothing)
{
    ASSERT_EQ(initialize(write("good.dll", packtest::samplePack())), 0u);
    EXPECT_FALSE(rect(12345).has_value());
    EXPECT_EQ(BLDAPI_GetResourceBitmapHandle(12345), nullptr);
    // Outputs start as a non-null marker, so the call must actively write null for an unknown
    // number.
    HBITMAP marker = reinterpret_cast<HBITMAP>(&m_dir);
    HBITMAP outputs[4] = {marker, marker, marker, marker};
    BLDAPI_GetBtnResourceBitmapHandle(12345, &outputs[0], &outputs[1], &outputs[2], &outputs[3]);
    for (HBITMAP output : outputs)
        EXPECT_EQ(output, nullptr);
    // Null output pointers must be accepted without writing through them. These calls pass only if
    // nothing crashes.
    BLDAPI_GetResourceRect(30100, nullptr);
    BLDAPI_GetBtnResourceBitmapHandle(20000, nullptr, nullptr, nullptr, nullptr);
}

// ---- the viewer's pack (bin/ResQM.dll, built with the artwork) ------------------------

class BitmapPackViewer : public testing::Test {
protected:
    // Opened once for the whole suite and released once, so every test below shares one reference.
    static void SetUpTestSuite() { ASSERT_EQ(initialize("ResQM.dll"), 0u) << "the pack is found beside the library"; }
    static void TearDownTestSuite() { BLDAPI_UnInitialize(); }
};

// Inclusive of last when the step lands on it. Button numbers use a step of 4, so ids(20000,
// 20084, 4) gives 22 numbers.
std::vector<std::uint32_t> ids(std::uint32_t first, std::uint32_t last, std::uint32_t step)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t id = first; id <= last; id += step)
        out.push_back(id);
    return out;
}

// Shared edges count as inside.
bool inside(const platform::Rect& inner, const platform::Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

// Half-open test: rectangles that only touch along an edge do not overlap.
bool overlap(const platform::Rect& a, const platform::Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Compares content only. Format and stride are left out.
bool samePixels(const platform::Bitmap& a, const platform::Bitmap& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels && a.palette == b.palette;
}

TEST_F(BitmapPackViewer, BackgroundsMatchTheirRectangles)
{
    for (const std::uint32_t id : ids(10001, 10006, 1)) {
        const auto r = rect(id);
        ASSERT_TRUE(r.has_value()) << id;
        BitmapPtr bitmap(BLDAPI_GetResourceBitmapHandle(id));
        ASSERT_NE(bitmap, nullptr) << id;
        EXPECT_EQ(bitmap->width, r->width()) << id;
        EXPECT_EQ(bitmap->height, r->height()) << id;
        EXPECT_EQ(bitmap->format, platform::Bitmap::Format::Indexed8) << id;
    }
}

// Each state is compared with every earlier one, so all four pictures of a button must differ
// pairwise.
TEST_F(BitmapPackViewer, EveryButtonHasFourDistinctPicturesOfItsRectangleSize)
{
    std::vector<std::uint32_t> all;
    for (const auto& range : {ids(20000, 20084, 4), ids(20200, 20320, 4), ids(20400, 20436, 4), ids(20600, 20628, 4)})
        all.insert(all.end(), range.begin(), range.end());
    for (const std::uint32_t id : all) {
        const auto r = rect(id);
        ASSERT_TRUE(r.has_value()) << id;
        EXPECT_FALSE(r->isEmpty()) << id;
        const Button b = button(id);
        for (std::size_t i = 0; i < 4; ++i) {
            ASSERT_NE(b.pictures[i], nullptr) << id << " state " << i;
            EXPECT_EQ(b.pictures[i]->width, r->width()) << id;
            EXPECT_EQ(b.pictures[i]->height, r->height()) << id;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(samePixels(*b.pictures[i], *b.pictures[j])) << id << " states " << j << " and " << i;
        }
    }
}

TEST_F(BitmapPackViewer, LayoutRectanglesArePresentAndNotEmpty)
{
    for (const std::uint32_t id : ids(30100, 30121, 1)) {
        const auto r = rect(id);
        ASSERT_TRUE(r.has_value()) << id;
        EXPECT_FALSE(r->isEmpty()) << id;
    }
    EXPECT_NE(BLDAPI_GetCompanyProductID(), 0u);
}

TEST_F(BitmapPackViewer, ViewFitsTheHostAndPanelsSitWhereTheyArePinned)
{
    const platform::Rect view = *rect(10001);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.top, 0);
    // A 4-pixel allowance on the right and bottom must still fit the 880 by 660 host.
    EXPECT_LE(view.right + 4, 880);
    EXPECT_LE(view.bottom + 4, 660);
    EXPECT_EQ(*rect(10002), (platform::Rect{16, 513, 520, 658}));
    EXPECT_EQ(*rect(10003), (platform::Rect{522, 513, 660, 658}));

    const platform::Rect video = *rect(30105);
    EXPECT_TRUE(inside(video, view));
    EXPECT_GE(video.width(), 640);
    EXPECT_GE(video.height(), 427);
    // 513 is the top of both panels pinned above, so the video must end where they begin.
    EXPECT_LE(video.bottom, 513) << "the panels open below the video";

    // These buttons and layout rectangles share view coordinates, so all must lie in the view and
    // no two may overlap.
    std::vector<platform::Rect> items;
    for (const std::uint32_t id : ids(20000, 20084, 4))
        items.push_back(*rect(id));
    for (const std::uint32_t id : ids(30100, 30107, 1))
        items.push_back(*rect(id));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(inside(items[i], view)) << "item " << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(items[i], items[j])) << "items " << j << " and " << i;
    }
}

TEST_F(BitmapPackViewer, PanelAndDialogItemsStayInsideTheirOwnerWithoutOverlapping)
{
    struct Owner {
        std::uint32_t background;
        std::vector<std::uint32_t> items;
    };
    // The search dialog's items are its buttons, minus the thumb, plus layout rectangles 30108 to
    // 30116 and the slider channel 10005.
    std::vector<std::uint32_t> search = ids(20600, 20628, 4);
    search.erase(std::find(search.begin(), search.end(), 20616));   // the slider thumb lies on the slider
    for (const std::uint32_t id : ids(30108, 30116, 1))
        search.push_back(id);
    search.push_back(10005);
    const Owner owners[] = {{10002, ids(20200, 20320, 4)}, {10003, ids(20400, 20436, 4)}, {10004, search}};
    for (const Owner& owner : owners) {
        const platform::Rect area = *rect(owner.background);
        // Item rectangles are relative to their owner's background, so they are checked against a
        // rectangle at the origin of the owner's size.
        const platform::Rect local{0, 0, area.width(), area.height()};
        for (std::size_t i = 0; i < owner.items.size(); ++i) {
            const platform::Rect item = *rect(owner.items[i]);
            EXPECT_TRUE(inside(item, local)) << owner.items[i];
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(overlap(item, *rect(owner.items[j]))) << owner.items[j] << " and " << owner.items[i];
        }
    }
    // The search dialog opens inside the view; the calendar holds 175 x 195.
    EXPECT_TRUE(inside(*rect(10004), *rect(10001)));
    EXPECT_GE(rect(30120)->width(), 175);
    EXPECT_GE(rect(30120)->height(), 195);
}

TEST_F(BitmapPackViewer, SliderPicturesFitTheChannelAndTheThumbKeysItsCorner)
{
    const platform::Rect channel = *rect(10005);
    const Button thumb = button(20616);
    ASSERT_NE(thumb.pictures[0], nullptr);
    EXPECT_LE(thumb.pictures[0]->height, channel.height());
    EXPECT_LT(thumb.pictures[0]->width, channel.width());
    // The slider draws the thumb with its top-left colour transparent: the face itself must not use it.
    const platform::Bitmap& face = *thumb.pictures[0];
    // The top-left pixel is the transparent key. The centre must differ from it so the face stays
    // visible, and the bottom-right corner must share it so that corner is transparent too.
    const std::uint32_t key = face.pixel(0, 0);
    EXPECT_NE(face.pixel(face.width / 2, face.height / 2), key);
    EXPECT_EQ(face.pixel(face.width - 1, face.height - 1), key);
}

TEST_F(BitmapPackViewer, ViewBackgroundHoldsNoPureBlue)
{
    // The view copies its background treating pure blue as transparent.
    BitmapPtr background(BLDAPI_GetResourceBitmapHandle(10001));
    ASSERT_NE(background, nullptr);
    // Only the low 24 bits are compared, so whatever the top byte holds cannot hide a palette
    // entry the view would make transparent.
    for (const std::uint32_t colour : background->palette)
        EXPECT_NE(colour & 0xFFFFFFu, 0x0000FFu);
}

} // namespace
