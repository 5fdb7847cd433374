/*
 * Converts the camera, alarm and event-popup pages between JSON and the channel-setup section of a
 * menu snapshot. That section holds one fixed-size entry per camera. perCamera walks the
 * recorder's cameras and lets a per-page lambda turn each entry into a JSON object. putPerCamera
 * walks the page's "cameras" array and lets a lambda write each object's fields back into the
 * matching entry. Field offsets come from the channel layout, and the field helpers do the byte
 * conversion.
 */
#include "configtool/ChannelPages.h"

#include "configtool/FieldCodec.h"
#include "remotesetup/menu/MenuLayout.h"
#include "remotesetup/menu/MenuSection.h"

#include <array>
#include <functional>
#include <string_view>

namespace vordel::configtool::channelPages {
namespace {

namespace ch = remotesetup::layout::channel;

// The names used for the alarm input-type byte, handed to both field::named and field::putNamed so
// that decoding and encoding share one order.
constexpr std::array<std::string_view, 3> kInputTypes{"NORMAL OPEN", "NORMAL CLOSE", "DISABLE"};

std::span<std::uint8_t> entryOf(MenuSnapshot& snapshot, std::uint32_t camera)
{
    // Camera n, counted from 0, owns kEntrySize bytes starting at n * kEntrySize; camera 2, for
    // example, starts at 2 * kEntrySize. This mutable form lets encoders write straight into the
    // snapshot.
    return snapshot.section(remotesetup::SECTION_CHANNEL_SETUP).subspan(camera * ch::kEntrySize, ch::kEntrySize);
}

std::span<const std::uint8_t> entryOf(const MenuSnapshot& snapshot, std::uint32_t camera)
{
    return snapshot.section(remotesetup::SECTION_CHANNEL_SETUP).subspan(camera * ch::kEntrySize, ch::kEntrySize);
}

// One object per camera, {"camera": n, ...fields}.
nlohmann::ordered_json perCamera(const MenuSnapshot& snapshot,
                         const std::function<void(std::span<const std::uint8_t>, nlohmann::ordered_json&)>& fill)
{
    nlohmann::ordered_json cameras = nlohmann::ordered_json::array();
    // The count comes from the snapshot's profile, so a page lists exactly as many cameras as the
    // recorder has.
    for (std::uint32_t n = 0; n < snapshot.profile.cameras(); ++n) {
        // Camera numbers in the JSON start at 1, while entries are indexed from 0.
        nlohmann::ordered_json camera{{"camera", n + 1}};
        fill(entryOf(snapshot, n), camera);
        cameras.push_back(std::move(camera));
    }
    return nlohmann::ordered_json{{"cameras", std::move(cameras)}};
}

void putPerCamera(const JsonField& page, MenuSnapshot& snapshot,
                  const std::function<void(const JsonField&, std::span<std::uint8_t>)>& put)
{
    const JsonField cameras = page.member("cameras");
    const std::uint32_t count = snapshot.profile.cameras();
    // arraySize is given the target snapshot's camera count, not a count taken from the document.
    cameras.arraySize(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        const JsonField camera = cameras.element(n);
        // Each object must carry its own position as its number: 1 for the first, 2 for the
        // second, and so on. Objects therefore cannot be reordered or skipped, and the accepted
        // range is 1 to 16.
        if (camera.member("camera").integer(1, 16) != n + 1)
            camera.member("camera").fail("expected camera " + std::to_string(n + 1) + " in this place");
        put(camera, entryOf(snapshot, n));
    }
}

} // namespace

nlohmann::ordered_json decodeCamera(const MenuSnapshot& snapshot)
{
    return perCamera(snapshot, [](std::span<const std::uint8_t> entry, nlohmann::ordered_json& camera) {
        camera["title"] = field::text(entry.subspan(ch::kTitle, ch::kTitleSize));
        camera["live_display"] = field::flag(entry[ch::kLiveDisplay]);
        camera["recording"] = field::flag(entry[ch::kRecording]);
    });
}

void encodeCamera(const JsonField& page, MenuSnapshot& snapshot)
{
    putPerCamera(page, snapshot, [](const JsonField& camera, std::span<std::uint8_t> entry) {
        field::putText(camera.member("title"), entry.subspan(ch::kTitle, ch::kTitleSize), false);
        field::putFlag(camera.member("live_display"), entry[ch::kLiveDisplay]);
        field::putFlag(camera.member("recording"), entry[ch::kRecording]);
    });
}

nlohmann::ordered_json decodeAlarm(const MenuSnapshot& snapshot)
{
    return perCamera(snapshot, [](std::span<const std::uint8_t> entry, nlohmann::ordered_json& camera) {
        camera["relay_output"] = field::flag(entry[ch::kAlarmRelay]);
        camera["input_type"] = field::named(entry[ch::kAlarmInputType], kInputTypes);
        // Written to JSON as a plain number of seconds; encodeAlarm accepts only 5 to 99 on the
        // way back.
        camera["duration_s"] = entry[ch::kAlarmDuration];
    });
}

void encodeAlarm(const JsonField& page, MenuSnapshot& snapshot)
{
    putPerCamera(page, snapshot, [](const JsonField& camera, std::span<std::uint8_t> entry) {
        field::putFlag(camera.member("relay_output"), entry[ch::kAlarmRelay]);
        field::putNamed(camera.member("input_type"), entry[ch::kAlarmInputType], kInputTypes);
        // The same bounds, 5 to 99, are the only values the alarm page writes back for the
        // duration.
        field::putByte(camera.member("duration_s"), entry[ch::kAlarmDuration], 5, 99);
    });
}

nlohmann::ordered_json decodeEventPopup(const MenuSnapshot& snapshot)
{
    return perCamera(snapshot, [](std::span<const std::uint8_t> entry, nlohmann::ordered_json& camera) {
        camera["popup"] = field::flag(entry[ch::kPopup]);
        camera["on_alarm"] = field::flag(entry[ch::kPopupAlarm]);
        camera["on_motion"] = field::flag(entry[ch::kPopupMotion]);
        // Stored as a plain byte; encodeEventPopup accepts 1 to 99 when writing it back.
        camera["dwell_s"] = entry[ch::kPopupDwell];
    });
}

void encodeEventPopup(const JsonField& page, MenuSnapshot& snapshot)
{
    putPerCamera(page, snapshot, [](const JsonField& camera, std::span<std::uint8_t> entry) {
        field::putFlag(camera.member("popup"), entry[ch::kPopup]);
        field::putFlag(camera.member("on_alarm"), entry[ch::kPopupAlarm]);
        field::putFlag(camera.member("on_motion"), entry[ch::kPopupMotion]);
        field::putByte(camera.member("dwell_s"), entry[ch::kPopupDwell], 1, 99);
    });
}

} // namespace vordel::configtool::channelPages
