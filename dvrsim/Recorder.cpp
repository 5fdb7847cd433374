/*
 * Holds a simulated recorder's shared state behind one mutex: accounts, the menu store, the time
 * zone, stream and audio settings, talk ownership and statistics. create builds it in a fixed
 * order: state folder and accounts first, then the menu profile and its default sections, then it
 * reconciles a stored date-time section with the zone options, passes camera titles to the media
 * and picks the starting frame rate. Login and logout keep a count of active sessions for the
 * session limit. The recorded range, derived from the clock and options, drives the event and
 * record lists.
 */
#include "dvrsim/Recorder.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "dvrsim/CalendarMath.h"
#include "dvrsim/MenuLayout.h"
#include "dvrsim/ZoneTable.h"

#include <sys/stat.h>

namespace dvrsim {
namespace {

bool explicitZone(const SimulatorOptions& options)
{
    // Any zone option makes the zone explicit, even dstOff on its own.
    return options.zoneIndex || options.zoneMinutes || options.dstRule || options.dstOff;
}

// The zone the options ask for, and its row of the zone table.
std::pair<TimeZoneSetting, std::uint8_t> zoneFromOptions(const SimulatorOptions& options)
{
    TimeZoneSetting zone;
    std::uint8_t index = kDefaultZoneIndex;
    // With a zone index, the table row supplies the bias and the rule unless the options override
    // them. Without one, the bias defaults to 0 and zoneIndexForBias chooses the row.
    if (options.zoneIndex) {
        const auto entry = zoneEntry(*options.zoneIndex);
        index = *options.zoneIndex;
        zone.zoneMinutes = options.zoneMinutes.value_or(entry->biasMinutes);
        zone.rule = options.dstRule ? options.dstRule : entry->rule;
    } else {
        zone.zoneMinutes = options.zoneMinutes.value_or(0);
        zone.rule = options.dstRule;
        index = zoneIndexForBias(zone.zoneMinutes, zone.rule.has_value());
    }
    // Daylight saving is on only when there is a rule and dstOff is not set.
    zone.dstEnabled = zone.rule.has_value() && !options.dstOff;
    return {zone, index};
}

std::vector<std::uint8_t> dateTimeSectionFor(const TimeZoneSetting& zone, std::uint8_t index,
                                             std::vector<std::uint8_t> section)
{
    // The other bytes of the given section are kept. Resizing pads a short section with zeros, and
    // offsets 1, 5 and 6 are then overwritten.
    section.resize(*menu::sectionSize(menu::kDateTime), 0);
    vordel::putU32(section.data() + 1, static_cast<std::uint32_t>(zone.zoneMinutes));
    section[5] = index;
    section[6] = zone.dstEnabled ? 1 : 0;
    return section;
}

// Recording rate index of the stream closest to, and not above, `fps`.
std::uint32_t frameRateIndexFor(std::uint32_t fps, bool pal)
{
    const auto rates = menu::frameRates(pal);
    std::uint32_t index = 0;
    // Picks the last table index whose rate is at most fps, and index 0 when no rate is that low.
    for (std::uint32_t i = 0; i < rates.size(); ++i)
        if (rates[i] <= fps)
            index = i;
    return index;
}

} // namespace

Recorder::Recorder(const SimulatorOptions& options, RecorderMedia& media, AccountStore accounts)
    : m_options(options),
      m_media(media),
      m_accounts(std::move(accounts)),
      m_clock(options.clockSource),
      m_events(options.eventSeed, options.channels)
{
}

std::unique_ptr<Recorder> Recorder::create(const SimulatorOptions& options, RecorderMedia& media, std::string& error)
{
    std::optional<AccountStore> accounts;
    if (options.stateDir) {
        std::error_code ec;
        // A failure to create the folder is reported through error, and no Recorder is returned.
        const bool created = std::filesystem::create_directories(*options.stateDir, ec);
        if (ec) {
            error = "cannot create " + options.stateDir->string() + ": " + ec.message();
            return nullptr;
        }
        if (created)
            ::chmod(options.stateDir->c_str(), 0700);  // a folder of ours holds passwords
        accounts = AccountStore::open(*options.stateDir, error);
        if (!accounts)
            return nullptr;
    } else {
        accounts = AccountStore();
    }
    std::unique_ptr<Recorder> recorder(new Recorder(options, media, std::move(*accounts)));

    // The profile is filled in before the MenuStore is built because the default sections depend
    // on it. The holiday year is the clock's current year.
    auto [zone, zoneIndex] = zoneFromOptions(options);
    MenuProfile& profile = recorder->m_profile;
    profile.channels = options.channels;
    profile.pal = options.pal;
    profile.zoneMinutes = zone.zoneMinutes;
    profile.zoneIndex = zoneIndex;
    profile.dstEnabled = zone.dstEnabled;
    profile.holidayYear = recorder->m_clock.now().year;
    recorder->m_menu = std::make_unique<MenuStore>(defaultMenuSections(profile), options.stateDir);
    recorder->m_zone = zone;

    MenuStore& store = *recorder->m_menu;
    // A date-time section from the file is handled in one of two ways. If zone options are given,
    // they win and are written back over the stored bytes. Otherwise the stored section sets
    // m_zone, replacing the zone built from the options. If the section is a default, the zone
    // from the options stands.
    if (store.loadedFromFile(menu::kDateTime)) {
        const auto kept = store.section(menu::kDateTime);
        if (explicitZone(options))
            store.commit(menu::kDateTime, dateTimeSectionFor(zone, zoneIndex, *kept));
        else
            recorder->applyDateTimeSection(*kept);
    }

    // Titles come from the channel section, so titles stored in the file reach the media at
    // startup.
    media.setCameraTitles(recorder->cameraTitles());

    packets::StreamSettings& stream = recorder->m_stream;
    stream.type = 0;
    stream.qualityIndex = 2;
    // With no frameRate option, 25 fps is used for PAL and 30 fps otherwise.
    stream.frameRateIndex = frameRateIndexFor(options.frameRate ? options.frameRate : (options.pal ? 25 : 30),
                                              options.pal);
    return recorder;
}

LoginDecision Recorder::login(std::span<const std::uint8_t> payload)
{
    std::lock_guard lock(m_mutex);
    LoginLimits limits;
    limits.activeSessions = m_activeSessions;
    limits.maxSessions = m_options.maxSessions;
    limits.refuseCode = m_options.refuseLoginCode;
    const LoginDecision decision = decideLogin(payload, m_accounts, limits);
    // Only a successful login takes a session slot, and that slot is freed again by logout.
    if (decision.code == kLoginSuccess)
        ++m_activeSessions;
    // Codes 0 to 6 each have their own counter, and every code of 7 or above shares counter 7.
    ++m_stats.loginsByCode[decision.code < 7 ? decision.code : 7];
    return decision;
}

void Recorder::logout()
{
    std::lock_guard lock(m_mutex);
    if (m_activeSessions > 0)
        --m_activeSessions;
}

packets::LoginReply Recorder::loginReply(const LoginDecision& decision)
{
    packets::LoginReply reply;
    reply.code = decision.code;
    // A refused login gets only its code; client ids are handed out only on success.
    if (decision.code != kLoginSuccess)
        return reply;
    reply.recorderType = m_options.recorderType;
    reply.videoStandard = m_options.pal ? 1 : 0;
    reply.capability = m_options.capability;
    reply.channels = static_cast<std::uint8_t>(m_options.channels);
    reply.rights = decision.account ? decision.account->rights : 0;
    std::lock_guard lock(m_mutex);
    reply.clientId = m_nextClientId++;
    return reply;
}

std::pair<vordel::DvrTime, vordel::DvrTime> Recorder::recordedRange() const
{
    const std::int64_t now = m_clock.nowSeconds();
    // last defaults to now, and first defaults to recordedDays before last.
    const std::int64_t last = m_options.recordedLast ? calendar::toSeconds(*m_options.recordedLast) : now;
    std::int64_t first = 0;
    if (m_options.recordedFirst) {
        first = calendar::toSeconds(*m_options.recordedFirst);
    } else {
        const std::int64_t start = last - static_cast<std::int64_t>(m_options.recordedDays) * 86400;
        // The double modulo also rounds negative times down to midnight. For example, start =
        // -3600 gives (-3600 % 86400 + 86400) % 86400 = 82800, so first = -86400.
        first = start - ((start % 86400) + 86400) % 86400;  // from midnight
    }
    return {calendar::fromSeconds(first), calendar::fromSeconds(last)};
}

std::vector<std::uint8_t> Recorder::eventRecords(int year, int month) const
{
    // Events and the record list below both use the same recorded range.
    const auto [first, last] = recordedRange();
    return m_events.monthRecords(year, month, calendar::toSeconds(first), calendar::toSeconds(last));
}

std::vector<std::uint8_t> Recorder::recordList() const
{
    const auto [first, last] = recordedRange();
    return EventGenerator::recordList(calendar::toSeconds(first), calendar::toSeconds(last));
}

std::vector<std::string> Recorder::cameraTitles() const
{
    // Titles are read from the store on each call, so a committed channel section shows up at
    // once.
    const auto section = m_menu->section(menu::kChannelSetup);
    return cameraTitlesOf(*section, m_options.channels);
}

TimeZoneSetting Recorder::timeZone() const
{
    std::lock_guard lock(m_mutex);
    return m_zone;
}

void Recorder::applyDateTimeSection(std::span<const std::uint8_t> section)
{
    vordel::ByteReader in(section);
    TimeZoneSetting zone;
    // Reads the same offsets that dateTimeSectionFor writes. An index with no table row gives no
    // rule, which turns daylight saving off.
    zone.zoneMinutes = in.i32(1);
    const auto entry = zoneEntry(in.u8(5));
    if (entry)
        zone.rule = entry->rule;
    zone.dstEnabled = in.u8(6) != 0 && zone.rule.has_value();
    // If any read fell outside the section, m_zone stays as it was.
    if (!in.ok())
        return;
    std::lock_guard lock(m_mutex);
    m_zone = zone;
}

packets::StreamSettings Recorder::streamSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_stream;
}

void Recorder::setStreamSettings(const packets::StreamSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_stream = settings;
}

packets::AudioSettings Recorder::audioSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_audio;
}

void Recorder::setAudioSettings(const packets::AudioSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_audio = settings;
}

bool Recorder::acquireTalk(std::uint64_t connection)
{
    std::lock_guard lock(m_mutex);
    // The connection that already owns talk may acquire it again without counting a new grant; any
    // other connection is refused until it is released.
    if (m_talkOwner && *m_talkOwner != connection)
        return false;
    if (!m_talkOwner)
        ++m_stats.talkGrants;
    m_talkOwner = connection;
    return true;
}

void Recorder::releaseTalk(std::uint64_t connection)
{
    std::lock_guard lock(m_mutex);
    // A release from a connection that does not own talk changes nothing.
    if (m_talkOwner == connection)
        m_talkOwner.reset();
}

// Runs the caller's change on the statistics while holding the recorder mutex, so concurrent
// updates do not interleave.
void Recorder::count(const std::function<void(SimulatorStats&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_stats);
}

SimulatorStats Recorder::stats() const
{
    std::lock_guard lock(m_mutex);
    return m_stats;
}

} // namespace dvrsim
