#pragma once

#include "common/SiteRecord.h"

#include <cstdint>
#include <string>

namespace vordel::launcher {

// One recorder site of the launcher. Every string keeps to its field width
// (the widths of common/SiteRecord.h count the terminator, so a field holds
// one unit less); fitToWidths() cuts what is longer.
struct SiteRecord {
    enum class Type : std::uint8_t { Address = 0, Ddns = 1 };

    std::uint32_t sizeMarker = site::kSizeMarker;  // 0 marks the record unusable for connecting
    std::uint8_t playerChoice = 0;                 // 1 high performance, 0 low
    std::uint8_t type = 0;                         // Type, as stored in the file
    std::u16string address;
    std::u16string location;
    std::int32_t port = 0;
    std::u16string ddnsMember;
    std::u16string ddnsName;
    std::u16string userId;
    std::u16string password;

    // A new record: all fields empty, size marker set.
    static SiteRecord blank() { return {}; }
    // The record a host finds when no site was loaded: everything zero, marker included.
    static SiteRecord none();

    bool usable() const { return sizeMarker == site::kSizeMarker; }
    bool isDdns() const { return type != 0; }
    void fitToWidths();

    friend bool operator==(const SiteRecord&, const SiteRecord&) = default;
};

// Cuts `text` to at most `units` UTF-16 units, never inside a surrogate pair.
std::u16string cutToUnits(std::u16string text, std::size_t units);

} // namespace vordel::launcher
