/*
 * Parses and prints the simulator's daylight-saving rule text, a comma list of two edges and an
 * optional offset. split and number do the lexing. parseEdge checks one edge against the field
 * layout of its letter, and parse requires both edges to share a letter. toString rebuilds the
 * text from the fields, and daylightRule hands them to the shared rule evaluator.
 */
#include "dvrsim/DstRule.h"

#include <charconv>
#include <vector>

namespace dvrsim {
namespace {

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Rejects empty text, trailing characters such as "2x", and values beyond int; a leading '+'
    // is refused by from_chars.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t at = text.find(separator, begin);
        // Empty pieces are kept, so "a,,b" gives three parts and empty text gives one empty part;
        // a doubled separator therefore shows up as an empty part that later checks reject.
        parts.push_back(text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
        if (at == std::string_view::npos)
            return parts;
        begin = at + 1;
    }
}

// "M3.2.0/2" or "D4.1/3"; `kind` is the leading letter.
std::optional<DstEdge> parseEdge(std::string_view text, char& kind)
{
    if (text.size() < 2 || (text[0] != 'M' && text[0] != 'D'))
        return std::nullopt;
    kind = text[0];
    const auto slash = split(text.substr(1), '/');
    if (slash.size() != 2)
        return std::nullopt;
    const auto fields = split(slash[0], '.');
    const auto hour = number(slash[1]);
    // Hours run from 0 to 24 inclusive.
    if (!hour || *hour < 0 || *hour > 24)
        return std::nullopt;
    DstEdge edge;
    edge.hour = static_cast<std::uint8_t>(*hour);
    // Example: "M3.2.0/2" gives month 3, week 2, weekday 0 and hour 2, while day stays 0.
    if (kind == 'M') {
        if (fields.size() != 3)
            return std::nullopt;
        const auto month = number(fields[0]);
        const auto week = number(fields[1]);
        const auto weekday = number(fields[2]);
        if (!month || !week || !weekday || *month < 1 || *month > 12 || *week < 1 || *week > 5 || *weekday < 0
            || *weekday > 6)
            return std::nullopt;
        edge.month = static_cast<std::uint8_t>(*month);
        edge.week = static_cast<std::uint8_t>(*week);
        edge.weekday = static_cast<std::uint8_t>(*weekday);
        return edge;
    }
    // A fixed-day edge leaves week at 0, which is what weekdayRule tests. The day is bounded only
    // by 31, not by the length of the month.
    if (fields.size() != 2)
        return std::nullopt;
    const auto month = number(fields[0]);
    const auto day = number(fields[1]);
    if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    edge.month = static_cast<std::uint8_t>(*month);
    edge.day = static_cast<std::uint8_t>(*day);
    return edge;
}

std::string edgeText(const DstEdge& edge, bool weekdayRule)
{
    if (weekdayRule)
        return "M" + std::to_string(edge.month) + "." + std::to_string(edge.week) + "." + std::to_string(edge.weekday)
            + "/" + std::to_string(edge.hour);
    return "D" + std::to_string(edge.month) + "." + std::to_string(edge.day) + "/" + std::to_string(edge.hour);
}

} // namespace

std::optional<DstRule> DstRule::parse(std::string_view text)
{
    const auto parts = split(text, ',');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    char startKind = 0;
    char endKind = 0;
    const auto start = parseEdge(parts[0], startKind);
    const auto end = parseEdge(parts[1], endKind);
    if (!start || !end || startKind != endKind)
        return std::nullopt;
    DstRule rule;
    rule.start = *start;
    rule.end = *end;
    if (parts.size() == 3) {
        const auto offset = number(parts[2]);
        // Without a third part the offset keeps its default of 60 minutes.
        if (!offset || *offset < 1 || *offset > 255)
            return std::nullopt;
        rule.offsetMinutes = static_cast<std::uint8_t>(*offset);
    }
    return rule;
}

vordel::recordertime::DaylightRule DstRule::daylightRule() const
{
    const auto edge = [](const DstEdge& e) {
        // Fields go over in the order month, week, weekday, day, hour; the offset is not part of
        // the result.
        return vordel::recordertime::RuleEdge{e.month, e.week, e.weekday, e.day, e.hour};
    };
    return {edge(start), edge(end)};
}

std::string DstRule::toString() const
{
    // The offset is always written, so "M3.2.0/2,M11.1.0/2" comes back as "M3.2.0/2,M11.1.0/2,60".
    return edgeText(start, weekdayRule()) + "," + edgeText(end, weekdayRule()) + "," + std::to_string(offsetMinutes);
}

} // namespace dvrsim
