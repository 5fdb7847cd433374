// Keeps the byte examples of docs/link-protocol.md true: every example
// marked "<!-- bytes: NAME -->" must be, byte for byte, what the code sends
// in that situation (the link's encoders, the simulator's recorder session),
// and the viewer must read the documented time-zone fields from its example.
#include "LinkOptions.h"
#include "dvrsim/NullMedia.h"
#include "dvrsim/PacketTypes.h"
#include "dvrsim/Recorder.h"
#include "dvrsim/RecorderPackets.h"
#include "dvrsim/RecorderSession.h"
#include "common/ByteWriter.h"
#include "linkapi/LinkRecords.h"
#include "viewer/session/TimeManager.h"
#include "wire/FrameParser.h"
#include "wire/FramePayloads.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace wire = vordel::linkwire;
using wire::FrameKind;
using Bytes = std::vector<std::uint8_t>;

// One documented example: the name from its marker and the bytes of every line in its fenced
// block, joined in order.
struct Example {
    std::string name;
    Bytes bytes;
};

bool isHexByte(const std::string& token)
{
    // Exactly two hex digits. The cast to unsigned char keeps isxdigit defined for bytes above
    // 0x7F.
    return token.size() == 2 && std::isxdigit(static_cast<unsigned char>(token[0]))
        && std::isxdigit(static_cast<unsigned char>(token[1]));
}

// The bytes of one example line: hex pairs after an optional "client:" or
// "recorder:" label, up to the first other word (the line's comment).
Bytes lineBytes(const std::string& line)
{
    // Splitting on whitespace means any spacing between hex pairs is accepted.
    std::istringstream words(line);
    std::string token;
    Bytes bytes;
    bool first = true;
    while (words >> token) {
        // Only the first word may be the label; a later word ending in ':' ends the bytes like any
        // other word.
        if (first && token.back() == ':') {
            first = false;
            continue;
        }
        first = false;
        // Reading stops at the first token that is not exactly two hex digits, so a line's comment
        // must start with such a word.
        if (!isHexByte(token))
            break;
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
    }
    return bytes;
}

std::vector<Example> examplesIn(const std::string& path)
{
    // A missing file yields no examples, which the first test reports as an empty list.
    std::ifstream in(path);
    std::vector<Example> examples;
    const std::string marker = "<!-- bytes: ";
    std::string line;
    while (std::getline(in, line)) {
        // Only lines starting with the marker begin an example.
        if (line.rfind(marker, 0) != 0)
            continue;
        // The name is the text between the marker and " -->". Without " -->" it runs to the end of
        // the line.
        Example example{line.substr(marker.size(), line.find(" -->") - marker.size()), {}};
        // The fence line is skipped without being checked.
        std::getline(in, line);  // the opening fence
        // Collects until a line starting with ``` or end of file; lines without hex pairs add
        // nothing.
        while (std::getline(in, line) && line.rfind("```", 0) != 0) {
            const Bytes bytes = lineBytes(line);
            example.bytes.insert(example.bytes.end(), bytes.begin(), bytes.end());
        }
        examples.push_back(std::move(example));
    }
    return examples;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// What a recorder session sends, frame by frame.
class CollectingLink final : public dvrsim::SessionLink {
public:
    // Frames are kept in send order so answer() can return them.
    void sendFrame(Bytes frame) override { frames.push_back(std::move(frame)); }
    void closeLink() override {}
    void setVideo(bool) override {}
    std::vector<Bytes> frames;
};

// A fresh simulated recorder, talked to frame by frame.
class RecorderTranscript {
public:
    RecorderTranscript()
    {
        // These options shape the recorder's answers. The zone minutes and the daylight rule are
        // what the time-zone example and its viewer test expect: -300, March week 2, November week
        // 1, hour 2.
        m_options.channels = 16;
        m_options.recorderType = 1;
        m_options.capability = 1;
        m_options.version = 0x00010203;
        m_options.video = false;
        m_options.zoneMinutes = -300;
        m_options.dstRule = dvrsim::DstRule::parse("M3.2.0/2,M11.1.0/2");
        std::string error;
        m_recorder = dvrsim::Recorder::create(m_options, m_media, error);
        // Each transcript owns its recorder, media and link, so situations never share session
        // state.
        m_session = std::make_unique<dvrsim::RecorderSession>(*m_recorder, m_link, 1);
    }

    // The frames the recorder sends in answer to one client frame.
    std::vector<Bytes> answer(FrameKind kind, std::uint16_t type, const Bytes& payload = {})
    {
        // Clearing first makes the result only the frames sent for this one client frame.
        m_link.frames.clear();
        // The header's length field is set from the payload so the session reads the whole
        // payload.
        m_session->onFrame({{kind, type, 0, static_cast<std::uint32_t>(payload.size())}, payload}, {});
        return m_link.frames;
    }

    static Bytes login(std::uint32_t kind)
    {
        // 272-byte login payload: user name in the first 128 bytes, password in the next 128, and
        // the kind as a u32 at offset 260.
        return vordel::ByteWriter(272).text(0, "admin", 128).text(128, "1234", 128).u32(260, kind).take();
    }

private:
    dvrsim::SimulatorOptions m_options;
    dvrsim::NullMedia m_media;
    std::unique_ptr<dvrsim::Recorder> m_recorder;
    CollectingLink m_link;
    std::unique_ptr<dvrsim::RecorderSession> m_session;
};

Bytes init()
{
    // The keep-alive interval comes from the link's default options, so the documented init
    // follows those defaults.
    return wire::encodeInit({1, linkapi::kViewerReceiveSize,
                             static_cast<std::uint32_t>(vordel::link::LinkOptions{}.keepAliveInterval.count())});
}

// Each example's situation, played by the code that sends it.
const std::map<std::string, std::function<Bytes()>>& situations()
{
    // Built once. Each key must equal a marker name in the document, and each lambda plays its
    // situation from scratch.
    static const std::map<std::string, std::function<Bytes()>> all{
        {"viewer-init", [] { return wire::encodeFrame(FrameKind::Init, 0, 0, init()); }},
        {"version-packet", [] { return RecorderTranscript().answer(FrameKind::Init, 0, init()).at(0); }},
        {"empty-packet", [] { return wire::encodeFrame(FrameKind::Packet, 86, 0); }},
        {"audio-bulk", [] { return wire::encodeFrame(FrameKind::Bulk, 99, 0, Bytes{0xAA, 0xBB, 0xCC, 0xDD}); }},
        {"menu-section",
         [] { return wire::encodeFrame(FrameKind::MenuSection, 0, 0, wire::encodeMenuSection(18, Bytes{1, 0, 0, 0})); }},
        {"menu-write",
         [] {
             RecorderTranscript recorder;
             // The session answers a menu write only after init and a login, so both come first.
             recorder.answer(FrameKind::Init, 0, init());
             recorder.answer(FrameKind::Packet, dvrsim::ptype::kLogin, RecorderTranscript::login(6));
             const Bytes request = wire::encodeMenuWrite(18, 7, Bytes{0, 0, 0, 0});
             const auto ack = recorder.answer(FrameKind::MenuWrite, 0, request);
             // The example shows the request frame followed by the recorder's first answer frame.
             return concat({wire::encodeFrame(FrameKind::MenuWrite, 0, 0, request), ack.at(0)});
         }},
        {"keepalive", [] { return wire::encodeFrame(FrameKind::KeepAlive, 0, 0); }},
        {"talk-open-close",
         [] { return concat({wire::encodeFrame(FrameKind::TalkOpen, 0, 0), wire::encodeFrame(FrameKind::TalkClose, 0, 0)}); }},
        {"login-reply",
         [] {
             RecorderTranscript recorder;
             recorder.answer(FrameKind::Init, 0, init());
             return recorder.answer(FrameKind::Packet, dvrsim::ptype::kLogin, RecorderTranscript::login(4)).at(0);
         }},
        {"identity-answer",
         [] {
             RecorderTranscript recorder;
             recorder.answer(FrameKind::Init, 0, init());
             recorder.answer(FrameKind::Packet, dvrsim::ptype::kLogin, RecorderTranscript::login(4));
             const auto answer = recorder.answer(FrameKind::Packet, dvrsim::ptype::kIdentity,
                                                 vordel::ByteWriter(32).u32(0, 0x1001).take());
             return answer.at(0);  // then the camera titles
         }},
        {"time-zone",
         [] {
             RecorderTranscript recorder;
             recorder.answer(FrameKind::Init, 0, init());
             recorder.answer(FrameKind::Packet, dvrsim::ptype::kLogin, RecorderTranscript::login(4));
             return recorder.answer(FrameKind::Packet, dvrsim::ptype::kTimeZone).at(0);
         }},
        {"stream-info",
         [] { return wire::encodeFrame(FrameKind::Packet, 83, 0, dvrsim::packets::encodeStreamInfo(true, 40000, 30)); }},
    };
    return all;
}

const std::vector<Example>& documented()
{
    // Read once from the path that LINK_PROTOCOL_DOC names, and shared by all three tests.
    static const std::vector<Example> examples = examplesIn(LINK_PROTOCOL_DOC);
    return examples;
}

TEST(LinkProtocolDoc, EveryByteExampleIsWhatTheCodeSends)
{
    // Guards against a wrong path or moved markers, which would otherwise let the loop pass with
    // nothing checked.
    ASSERT_FALSE(documented().empty()) << "no examples found in " << LINK_PROTOCOL_DOC;
    for (const Example& example : documented()) {
        SCOPED_TRACE(example.name);
        const auto situation = situations().find(example.name);
        // A documented name with no situation stops the test here, since there is nothing to
        // compare.
        ASSERT_NE(situation, situations().end()) << "an example without its situation in this test";
        EXPECT_EQ(example.bytes, situation->second());
    }
}

TEST(LinkProtocolDoc, EverySituationHasItsExample)
{
    // The reverse check: every situation played here must still be shown in the document.
    for (const auto& [name, play] : situations()) {
        const bool found = std::any_of(documented().begin(), documented().end(),
                                       [&](const Example& e) { return e.name == name; });
        EXPECT_TRUE(found) << name;
    }
}

// The viewer reads the time-zone example's fields as the table says.
TEST(LinkProtocolDoc, ViewerReadsTheTimeZoneExampleAsDocumented)
{
    const auto example = std::find_if(documented().begin(), documented().end(),
                                      [](const Example& e) { return e.name == "time-zone"; });
    ASSERT_NE(example, documented().end());
    // The example must be exactly one header plus the 32-byte zone payload that decode reads.
    ASSERT_EQ(example->bytes.size(), wire::kHeaderSize + 32);
    const auto zone = viewer::TimeZonePacket::decode(std::span(example->bytes).subspan(wire::kHeaderSize));
    ASSERT_TRUE(zone.has_value());
    // Expected values follow the transcript's options: zone -300 and rule M3.2.0/2,M11.1.0/2. Day
    // is 0 for a weekday rule, and the daylight offset is 60 because the rule gives none.
    EXPECT_EQ(zone->valid, 1u);
    EXPECT_EQ(zone->zoneOffset, -300);
    EXPECT_EQ(zone->daylightEnabled, 1);
    EXPECT_EQ(zone->daylightOffset, 60);
    EXPECT_EQ((std::array<int, 3>{zone->startMonth, zone->startDay, zone->startHour}), (std::array<int, 3>{3, 0, 2}));
    EXPECT_EQ((std::array<int, 3>{zone->endMonth, zone->endDay, zone->endHour}), (std::array<int, 3>{11, 0, 2}));
    EXPECT_EQ((std::array<int, 4>{zone->startWeek, zone->startWeekday, zone->endWeek, zone->endWeekday}),
              (std::array<int, 4>{2, 0, 1, 0}));
}

} // namespace
