// The remote setup worker against a recorder whose menu sections have any
// length and content, and whose packets come in any order. A fake link keeps
// the sections as the link library does (a read copies what fits and reports
// whether the whole section did). Checked: the worker counts only sections
// of their exact size as read, a page is usable only when its section once
// arrived whole, every write sends a known section at its exact size, and
// writing back a page read unchanged sends the section as the worker holds it.
#include "fuzz/FuzzSupport.h"

#include "common/ByteWriter.h"
#include "common/Messages.h"
#include "platform/TestWindow.h"
#include "remotesetup/session/CWork.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace vordel::remotesetup;
using vordel::fuzz::check;
using vordel::fuzz::FuzzReader;
using vordel::fuzz::SeedBuilder;
using Bytes = std::vector<std::uint8_t>;
namespace msg = vordel::msg;

// The step is the next byte modulo StepCount; each comment lists the fields read after the tag.
enum Step : std::uint8_t {
    Connect,
    ConnectResult,   // u8 value
    PacketStep,      // u16 type, u8 present, blob16 payload
    Section,         // u8 section index (beyond the table: a raw u32 number), blob16 bytes
    ReadMenu,
    PageRoundTrip,   // u8 page
    PageEdit,        // u8 page, blob16 new page bytes
    Clock,           // u8 mode, 6 x u8 time
    Closed,
    Reconnect,
    Invalidate,
    Close,
    StepCount
};

// The recorder's side as the link library presents it.
struct Recorder {
    // Sections by number, of any length; this is what readMenuInfo serves and what writeMenuInfo
    // replaces.
    std::map<std::uint32_t, Bytes> sections;
    // Every write in order; Harness clears it before a page write so that only that write's output
    // is compared.
    std::vector<std::pair<std::uint32_t, Bytes>> writes;
    // True from create until destroy; readMenu expects sections only while it is set.
    bool session = false;
};

class FuzzSetupLink final : public SetupLink {
public:
    explicit FuzzSetupLink(Recorder& recorder) : m_recorder(recorder) {}

    bool create(platform::Window&) override
    {
        m_recorder.session = true;
        return true;
    }
    // Connecting and sending always succeed here, so outcomes come only from the messages the
    // steps post.
    int connect(const _tagConnectSocketInfo&) override { return 1; }
    int sendInitPacket() override { return 1; }
    int sendPacket(std::uint16_t, std::span<const std::uint8_t>) override { return 1; }
    int readMenuInfo(std::uint32_t section, std::span<std::uint8_t> buffer, std::uint32_t& length) override
    {
        // length is cleared first so that a missing section reports no bytes.
        length = 0;
        const auto it = m_recorder.sections.find(section);
        if (it == m_recorder.sections.end())
            return 0;
        const std::size_t count = std::min(buffer.size(), it->second.size());
        std::copy_n(it->second.begin(), count, buffer.begin());
        length = static_cast<std::uint32_t>(count);
        // Returns 1 only when the whole section fits. A 30-byte section in a 24-byte buffer copies
        // 24 bytes, sets length to 24 and returns 0.
        return count == it->second.size() ? 1 : 0;
    }
    int writeMenuInfo(std::uint32_t section, std::span<const std::uint8_t> data) override
    {
        // A size of 0 counts as an unknown section; any other size must match the data exactly.
        check(menuSectionSize(section) != 0 && data.size() == menuSectionSize(section),
              "a write sends a known section at its exact size");
        m_recorder.writes.emplace_back(section, Bytes(data.begin(), data.end()));
        // The stored section is replaced, so later reads return what the worker wrote.
        m_recorder.sections[section].assign(data.begin(), data.end());
        return 1;
    }
    void disconnect() override {}
    void destroy() override { m_recorder.session = false; }

private:
    Recorder& m_recorder;
};

// One configuration page: read it into a fresh buffer, write a buffer back.
struct PageOps {
    const PageLayout* layout;
    std::size_t size;
    std::function<int(const CWork&, std::span<std::uint8_t>)> read;
    std::function<int(CWork&, std::span<const std::uint8_t>)> write;
};

// Wraps a page type's member read and write as byte-span functions so that every page fits one
// table. Read needs at least Page::kSize bytes of output and write at most the page's bytes;
// Harness sizes its buffers with size.
template <typename Page>
PageOps pageOps(int (CWork::*read)(Page&) const, int (CWork::*write)(const Page&))
{
    return PageOps{&Page::layout(), Page::kSize,
                   [read](const CWork& work, std::span<std::uint8_t> out) {
                       Page page;
                       const int result = (work.*read)(page);
                       std::copy(page.bytes().begin(), page.bytes().end(), out.begin());
                       return result;
                   },
                   [write](CWork& work, std::span<const std::uint8_t> in) {
                       Page page;
                       std::copy(in.begin(), in.end(), page.bytes().begin());
                       return (work.*write)(page);
                   }};
}

// Built on first call; steps pick an entry by a byte modulo its 11 entries.
const std::vector<PageOps>& pages()
{
    static const std::vector<PageOps> all{
        pageOps(&CWork::readCamera, &CWork::writeCamera),
        pageOps(&CWork::readAlarm, &CWork::writeAlarm),
        pageOps(&CWork::readEventPopup, &CWork::writeEventPopup),
        pageOps(&CWork::readBuzzer, &CWork::writeBuzzer),
        pageOps(&CWork::readDateTime, &CWork::writeDateTime),
        pageOps(&CWork::readInterval, &CWork::writeInterval),
        pageOps(&CWork::readPassword, &CWork::writePassword),
        pageOps(&CWork::readRecordConfig, &CWork::writeRecordConfig),
        pageOps(&CWork::readSchedule, &CWork::writeSchedule),
        pageOps(&CWork::readHoliday, &CWork::writeHoliday),
        pageOps(&CWork::readAudio, &CWork::writeAudio),
    };
    return all;
}

struct Harness {
    Harness()
    {
        CWorkConfig config;
        // Tracing and pausing do nothing and local time is fixed, so a run never waits and never
        // reads the host clock.
        config.trace = [](std::string_view) {};
        config.pause = [](std::chrono::milliseconds) {};
        config.localTime = [] { return SetupTime{2008, 5, 14, 10, 20, 30}; };
        // The link refers to recorder, which is declared before work and so outlives it.
        work = std::make_unique<CWork>(window, nullptr, SessionRecord("dvr.example", 50000, "admin", "1234"),
                                       std::make_unique<FuzzSetupLink>(recorder), config);
    }

    void packet(std::uint16_t type, bool present, const Bytes& payload)
    {
        // The payload copy and info live in this call; pump handles the message before they go out
        // of scope, so the pointers in it stay valid.
        auto data = std::make_unique<std::uint8_t[]>(payload.size());
        std::copy(payload.begin(), payload.end(), data.get());
        SocketMsgInfo info{static_cast<std::uint32_t>(payload.size()), 0, type, 0, 0};
        // When present is false the body pointer is 0 while info still carries the payload length.
        window.post(platform::Message{msg::LINK_PACKET, reinterpret_cast<platform::WParam>(&info),
                                      present ? reinterpret_cast<platform::LParam>(data.get()) : 0, {}});
        window.pump();
    }

    void readMenu()
    {
        // Counts what the worker should report: each table section stored at exactly its table
        // size, and only while a link session exists. Those copies become held.
        const bool session = recorder.session;
        int expected = 0;
        for (const MenuSection& section : kMenuSections) {
            const auto it = recorder.sections.find(section.number);
            if (session && it != recorder.sections.end() && it->second.size() == section.size) {
                ++expected;
                held[section.number] = it->second;
            }
        }
        check(work->readMenuInformation() == expected, "only sections of their exact size count as read");
    }

    // Reads a page, writes it back unchanged: a patched section goes out as held.
    void roundTrip(const PageOps& page)
    {
        Bytes bytes(page.size);
        const int read = page.read(*work, bytes);
        // A nonzero read requires the page's section to be in held, meaning it once arrived whole
        // at a ReadMenu.
        check(read == 0 || held.contains(page.layout->section), "a page is read only from a section that came whole");
        if (read == 0)
            return;
        // Cleared so that only this write's output is compared.
        recorder.writes.clear();
        page.write(*work, bytes);
        for (const auto& [section, data] : recorder.writes) {
            // Only the page's own section, and only for Patch pages, must equal held; every sent
            // section then updates held.
            if (section == page.layout->section && page.layout->writeMode == WriteMode::Patch)
                check(data == held[section], "a page written back unchanged sends its section as held");
            held[section] = data;
        }
    }

    void edit(const PageOps& page, const Bytes& content)
    {
        // The page is zero-filled and then overlaid, so longer content is cut to page.size and
        // shorter content leaves trailing zeros.
        Bytes bytes(page.size, 0);
        std::copy_n(content.begin(), std::min(content.size(), bytes.size()), bytes.begin());
        // usable is decided before the write, from the login state and whether the section was
        // ever held.
        const bool usable = work->state() == SetupSessionState::LoggedIn && held.contains(page.layout->section);
        recorder.writes.clear();
        page.write(*work, bytes);
        check(usable || recorder.writes.empty(), "nothing is written from a section that never came whole");
        for (const auto& [section, data] : recorder.writes)
            held[section] = data;
    }

    platform::TestWindow window;
    Recorder recorder;
    std::map<std::uint32_t, Bytes> held;  // what the worker should hold of each section
    std::unique_ptr<CWork> work;
};

void runStep(Harness& h, FuzzReader& in)
{
    switch (static_cast<Step>(in.u8() % StepCount)) {
    case Connect: h.work->connect(); break;
    case ConnectResult:
        h.window.post(msg::LINK_CONNECT_RESULT, in.u8());
        h.window.pump();
        break;
    case PacketStep: {
        const std::uint16_t type = in.u16();
        const bool present = in.u8() & 1;
        h.packet(type, present, in.blob16());
        break;
    }
    case Section: {
        const std::uint8_t index = in.u8();
        // An index inside the table names that table section; any other index reads a raw u32
        // number, which reaches sections the table lacks.
        const std::uint32_t number = index < kMenuSections.size() ? kMenuSections[index].number : in.u32();
        // Any length is stored, so short and long sections both reach readMenuInfo.
        h.recorder.sections[number] = in.blob16();
        break;
    }
    case ReadMenu: h.readMenu(); break;
    // The page is a byte modulo the table size, so every byte picks a page.
    case PageRoundTrip: h.roundTrip(pages()[in.u8() % pages().size()]); break;
    case PageEdit: {
        const PageOps& page = pages()[in.u8() % pages().size()];
        h.edit(page, in.blob16());
        break;
    }
    case Clock: {
        // Bit 0 set queries the clock; bit 0 clear sets it.
        const auto mode = in.u8() & 1 ? TimeRequestMode::Query : TimeRequestMode::Set;
        // Braced initialisation reads the six bytes left to right. The year is 1900 plus the first
        // byte, so 108 gives 2008.
        SetupTime time{1900 + in.u8(), in.u8(), in.u8(), in.u8(), in.u8(), in.u8()};
        h.work->requestClock(mode, time);
        h.work->recorderTime();
        break;
    }
    case Closed:
        h.window.post(msg::LINK_CLOSED);
        h.window.pump();
        break;
    case Reconnect:
        h.window.post(msg::WM_SETUP_RECONNECT);
        h.window.pump();
        break;
    case Invalidate:
        h.window.post(msg::LINK_MENU_INVALID_1);
        h.window.pump();
        break;
    case Close: h.work->close(); break;
    case StepCount: break;
    }
}

SeedBuilder loggedIn()
{
    SeedBuilder seed;
    // Stores every table section at its exact size, using (b * 7 + i) % 251 so that each section's
    // bytes differ. It then connects, posts connect result 1, the version, login and menu-info
    // packets, and reads the menu.
    for (std::uint8_t i = 0; i < kMenuSections.size(); ++i) {
        Bytes bytes(kMenuSections[i].size);
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = static_cast<std::uint8_t>((b * 7 + i) % 251);
        seed.u8(Section).u8(i).blob16(bytes);
    }
    seed.u8(Connect).u8(ConnectResult).u8(1);
    seed.u8(PacketStep).u16(PACKET_VERSION).u8(1).blob16(vordel::ByteWriter(4).u32(0, 0x0102).take());
    seed.u8(PacketStep).u16(PACKET_LOGIN).u8(1).blob16(vordel::ByteWriter(32).u32(0, 1).u8(4, 2).u8(7, 16).take());
    seed.u8(PacketStep).u16(REQUEST_TYPE_READ_MENU_INFO).u8(1).blob16(vordel::ByteWriter(4).u32(0, 1).take());
    seed.u8(ReadMenu);
    return seed;
}

} // namespace

namespace vordel::fuzz {

void writeSeeds(SeedSink& sink)
{
    SeedBuilder pagesSeed = loggedIn();
    // Round-trips every page in table order.
    for (std::uint8_t page = 0; page < pages().size(); ++page)
        pagesSeed.u8(PageRoundTrip).u8(page);
    sink.add("every-page", pagesSeed);

    // Sections that come short, long and again short after a whole copy.
    SeedBuilder lengths = loggedIn();
    // Sections 0, 8 and 2 are replaced with 1000, 30 and 20 bytes; the ReadMenu after them counts
    // only sections whose stored size still matches.
    lengths.u8(Section).u8(0).blob16(Bytes(1000, 3)).u8(Section).u8(8).blob16(Bytes(30, 4));
    lengths.u8(Section).u8(2).blob16(Bytes(20, 5)).u8(ReadMenu);
    lengths.u8(PageRoundTrip).u8(0).u8(PageRoundTrip).u8(4).u8(PageRoundTrip).u8(7);
    // Content of 64 and 34 bytes for pages 1 and 10, cut or padded to each page's size.
    lengths.u8(PageEdit).u8(1).blob16(Bytes(64, 1)).u8(PageEdit).u8(10).blob16(Bytes(34, 2));
    sink.add("section-lengths", lengths);

    SeedBuilder clock = loggedIn();
    // The first request queries (mode 1) with year 1900 + 108 = 2008; the second sets (mode 0)
    // with year 1900.
    clock.u8(Clock).u8(1).u8(108).u8(5).u8(14).u8(10).u8(0).u8(0).u8(Clock).u8(0).u8(0).u8(1).u8(1).u8(0).u8(0).u8(0);
    clock.u8(PacketStep).u16(PACKET_TIME).u8(1).blob16(vordel::ByteWriter(28).u32(0, 1).u32(4, 2008).u32(8, 5).take());
    clock.u8(PacketStep).u16(PACKET_APPLY).u8(1).blob16(vordel::ByteWriter(4).u32(0, 1).take());
    // Invalidation, a reconnect with its result, then a close notice and an explicit close.
    clock.u8(Invalidate).u8(Reconnect).u8(ConnectResult).u8(1).u8(Closed).u8(Close);
    sink.add("clock-reconnect", clock);
}

} // namespace vordel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One Harness per input; each step reads its own fields until the reader is used up.
    Harness harness;
    FuzzReader in({data, size});
    while (!in.empty())
        runStep(harness, in);
    return 0;
}
