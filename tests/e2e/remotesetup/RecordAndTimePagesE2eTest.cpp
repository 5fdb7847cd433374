// The date/time, record schedule and record holiday pages' logic on the setup
// window's session control, over the real link against the recorder
// simulator in-process (no widgets, so the sanitizer tree runs it): each page
// changed, written with UPDATE, stored by the recorder in exactly the page's
// bytes and shown again after a reconnect; values a recorder may hold go
// back and forth, dates the calendar lacks are refused by the page before
// anything is sent, and no session ends on a refused apply.
#include "SetupControlE2e.h"

#include "remotesetup/pages/DateTimePageLogic.h"
#include "remotesetup/pages/HolidayPageLogic.h"
#include "remotesetup/pages/SchedulePageLogic.h"
#include "remotesetup/session/CWork.h"

#include "common/ByteWriter.h"
#include "dvrsim/Recorder.h"

#include <ostream>

using namespace vordel::remotesetup;
using vordel::remotesetup::test::RecordingUi;
using vordel::remotesetup::test::SetupControlE2e;

namespace {

constexpr std::size_t kScheduleEntry = 196;
constexpr std::size_t kHolidayEntry = 8;
constexpr std::uint8_t kSydney = 76;

// The setup window's widgets reduced to the three pages' logic, created on
// the first menu, filled on every menu, told when the session ends.
struct PagesUi final : RecordingUi {
    PageSession* session = nullptr;
    std::unique_ptr<DateTimePageLogic> dateTime;
    std::unique_ptr<SchedulePageLogic> schedule;
    std::unique_ptr<HolidayPageLogic> holiday;
    CalendarMonth today{2024, 2};

    void buildPages() override
    {
        RecordingUi::buildPages();
        dateTime = std::make_unique<DateTimePageLogic>(*session, nullptr);
        schedule = std::make_unique<SchedulePageLogic>(*session);
        holiday = std::make_unique<HolidayPageLogic>(*session, [this] { return today; });
    }
    void fillPages() override
    {
        RecordingUi::fillPages();
        dateTime->fill();
        schedule->fill();
        holiday->fill();
    }
    void sessionEnded() override
    {
        RecordingUi::sessionEnded();
        dateTime->stopClock();
        for (SetupPageLogic* page : {static_cast<SetupPageLogic*>(dateTime.get()),
                                     static_cast<SetupPageLogic*>(schedule.get()),
                                     static_cast<SetupPageLogic*>(holiday.get())})
            page->sessionEnded();
    }
};

class RecordAndTimePagesE2e : public SetupControlE2e {
public:
    void SetUp() override
    {
        SetupControlE2e::SetUp();
        options.recorderType = 2;
    }

    void TearDown() override
    {
        // As the window does: the session goes, then the pages, then the control they reach.
        if (control)
            control->shutdown();
        pages.dateTime.reset();
        pages.schedule.reset();
        pages.holiday.reset();
        SetupControlE2e::TearDown();
    }

    void start()
    {
        SetupControlE2e::start(pages);
        pages.session = control.get();
    }

    // UPDATE, then the recorder's answer.
    PageResult updateAndWait(SetupPageLogic& page)
    {
        const PageResult sent = page.update();
        if (sent != PageResult::Sending)
            return sent;
        pumpUntil([&] { return page.result() != PageResult::Sending; });
        return page.result();
    }

    PagesUi pages;
};

TEST_F(RecordAndTimePagesE2e, ScheduleRoundTrip)
{
    start();
    ASSERT_TRUE(connectToPages());
    SchedulePageLogic& page = *pages.schedule;
    EXPECT_EQ(page.cell(0, 0), 3);  // the recorder's default: ALM + CON everywhere
    const std::vector<std::uint8_t> before = stored(SECTION_SCHEDULE);

    page.chooseGroup(2);
    page.brush().click(ScheduleBox::Motion);  // type 2: MOT + CON
    page.paint(ScheduleBlock{1, 2, 8, 17});
    page.chooseGroup(0);
    page.brush().click(ScheduleBox::None);
    page.paint(ScheduleBlock{0, 0, 0, 23});
    ASSERT_EQ(updateAndWait(page), PageResult::Complete);

    std::vector<std::uint8_t> expected = before;
    for (std::size_t day = 1; day <= 2; ++day)
        for (std::size_t hour = 8; hour <= 17; ++hour)
            expected[kScheduleEntry * 8 + 1 + 24 * day + hour] = 5;
    std::fill_n(expected.begin() + 1, 24, 0);
    EXPECT_EQ(stored(SECTION_SCHEDULE), expected);

    ASSERT_TRUE(reconnect());
    EXPECT_EQ(pages.schedule->cell(0, 5), 0);
    EXPECT_EQ(pages.schedule->cell(1, 5), 3);
    pages.schedule->chooseGroup(2);
    EXPECT_EQ(pages.schedule->cell(2, 17), 5);
    EXPECT_EQ(pages.schedule->cell(2, 18), 3);
    EXPECT_EQ(sim->stats().appliesRejected, 0u);
}

// Codes without a brush that a recorder may hold go back as they came.
TEST_F(RecordAndTimePagesE2e, StoredScheduleCodesWithoutABrushAreAcceptedAndReadBack)
{
    start();
    std::vector<std::uint8_t> table(3136, 1);
    const std::vector<std::uint8_t> codes{3, 7, 8, 200, 255};
    for (std::size_t i = 0; i < codes.size(); ++i)
        table[1 + 24 * i] = codes[i];        // camera 1: hour 0 of Sunday .. Thursday
    table[kScheduleEntry * 15 + 168] = 255;  // camera 16, Saturday 23:00
    store(SECTION_SCHEDULE, table);
    ASSERT_TRUE(connectToPages());
    SchedulePageLogic& page = *pages.schedule;
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(page.cell(i, 0), codes[i]);

    page.paint(ScheduleBlock{6, 6, 12, 12});  // elsewhere, with CONTINUOUS
    ASSERT_EQ(updateAndWait(page), PageResult::Complete);
    EXPECT_TRUE(stillLoggedIn());
    EXPECT_EQ(sim->stats().appliesRejected, 0u);
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(stored(SECTION_SCHEDULE)[1 + 24 * i], codes[i]);
    EXPECT_EQ(stored(SECTION_SCHEDULE)[kScheduleEntry * 15 + 168], 255);

    ASSERT_TRUE(reconnect());
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(pages.schedule->cell(i, 0), codes[i]);
}

std::vector<HolidayDate> holidaysOf(const std::vector<std::uint8_t>& section)
{
    HolidayPageData data;
    std::copy(section.begin(), section.end(), data.bytes().begin());
    return data.holidays();
}

TEST_F(RecordAndTimePagesE2e, HolidayRoundTrip)
{
    options.recorderType = 5;
    start();
    ASSERT_TRUE(connectToPages());
    HolidayPageLogic& page = *pages.holiday;
    const std::vector<HolidayDate> defaults = page.rows();  // the recorder's New Year's Day and Christmas
    ASSERT_EQ(defaults.size(), std::size_t{2});

    page.calendarClicked(page.mask() | (1u << 29));  // 29 February 2024
    page.monthChosen(12);
    page.calendarClicked(page.mask() & ~(1u << 25));  // Christmas goes
    page.yearChanged(2030);
    page.calendarClicked(page.mask() | (1u << 31));
    ASSERT_EQ(updateAndWait(page), PageResult::Complete);

    const std::vector<HolidayDate> expected{defaults[0], {2024, 2, 29}, {2030, 12, 31}};
    const std::vector<std::uint8_t> section = stored(SECTION_HOLIDAY);
    EXPECT_EQ(holidaysOf(section), expected);
    std::vector<std::uint8_t> image(800, 0);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        vordel::putU16(&image[kHolidayEntry * i + 1], expected[i].year);
        image[kHolidayEntry * i + 3] = expected[i].month;
        image[kHolidayEntry * i + 4] = expected[i].day;
    }
    EXPECT_EQ(section, image);

    ASSERT_TRUE(reconnect());
    EXPECT_EQ(pages.holiday->rows(), expected);
    EXPECT_EQ(pages.holiday->mask(), 1u | (1u << 29));
}

// What the recorder's table may hold, and what the page does with it: a
// calendar date goes back and is read back; any other date is refused by
// the page before anything is sent, and the session goes on.
struct StoredHoliday {
    const char* name;
    HolidayDate date;
    bool calendarDate;
};

void PrintTo(const StoredHoliday& c, std::ostream* os)
{
    *os << c.name;
}

class StoredHolidayE2e : public RecordAndTimePagesE2e, public ::testing::WithParamInterface<StoredHoliday> {};

TEST_P(StoredHolidayE2e, AcceptedAndReadBackOrRefusedByThePage)
{
    const StoredHoliday& c = GetParam();
    start();
    vordel::ByteWriter table(800);
    table.u16(1, 2024).u8(3, 7).u8(4, 4);
    table.u16(kHolidayEntry + 1, c.date.year).u8(kHolidayEntry + 3, c.date.month).u8(kHolidayEntry + 4, c.date.day);
    store(SECTION_HOLIDAY, table.take());
    ASSERT_TRUE(connectToPages());
    HolidayPageLogic& page = *pages.holiday;
    ASSERT_EQ(page.rows().size(), std::size_t{2});
    const auto writesBefore = sim->stats().menuWritesStored;

    page.monthChosen(7);
    const PageResult result = updateAndWait(page);
    EXPECT_TRUE(stillLoggedIn());
    EXPECT_EQ(sim->stats().appliesRejected, 0u);
    if (c.calendarDate) {
        EXPECT_EQ(result, PageResult::Complete);
        ASSERT_TRUE(reconnect());
        EXPECT_EQ(pages.holiday->rows().back(), c.date);
        return;
    }
    EXPECT_EQ(result, PageResult::NotSent);
    EXPECT_EQ(sim->stats().menuWritesStored, writesBefore);
    page.deleteRow(1);
    EXPECT_EQ(updateAndWait(page), PageResult::Complete);
    EXPECT_EQ(holidaysOf(stored(SECTION_HOLIDAY)), (std::vector<HolidayDate>{{2024, 7, 4}}));
}

INSTANTIATE_TEST_SUITE_P(Table, StoredHolidayE2e,
                         ::testing::Values(StoredHoliday{"LeapDay2024", {2024, 2, 29}, true},
                                           StoredHoliday{"NoLeapDay2025", {2025, 2, 29}, false},
                                           StoredHoliday{"April31", {2025, 4, 31}, false},
                                           StoredHoliday{"Month13", {2025, 13, 1}, false},
                                           StoredHoliday{"Year30000", {30000, 12, 31}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordAndTimePagesE2e, DateTimeRoundTrip)
{
    options.zoneIndex = 15;  // Eastern, daylight saving on
    start();
    ASSERT_TRUE(connectToPages());
    DateTimePageLogic& page = *pages.dateTime;
    EXPECT_TRUE(page.model().clockRunning());
    EXPECT_EQ(page.model().state().zoneIndex, 15u);
    const std::vector<std::uint8_t> before = stored(SECTION_DATE_TIME);

    page.model().zoneChosen(kSydney);
    page.model().daylightSavingClicked(false);
    page.userChanged();
    ASSERT_EQ(updateAndWait(page), PageResult::Complete);

    std::vector<std::uint8_t> expected = before;
    vordel::putU32(&expected[1], 600);
    expected[5] = kSydney;
    expected[6] = 0;
    EXPECT_EQ(stored(SECTION_DATE_TIME), expected);

    ASSERT_TRUE(reconnect());
    EXPECT_EQ(pages.sessionEnds, 1);
    EXPECT_EQ(pages.dateTime->model().state().zoneIndex, kSydney);
    EXPECT_FALSE(pages.dateTime->model().state().daylightSaving);
    control->disconnectPressed();
    EXPECT_FALSE(pages.dateTime->model().clockRunning());
}

} // namespace
