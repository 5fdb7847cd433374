#pragma once

#include "configtool/JsonField.h"
#include "configtool/MenuSnapshot.h"

#include <nlohmann/json.hpp>

// The recording pages: record configuration (sections 18 and 3), schedule
// (section 4) and holidays (section 5).
namespace vordel::configtool::recordPages {

nlohmann::ordered_json decodeRecordConfig(const MenuSnapshot& snapshot);
void encodeRecordConfig(const JsonField& page, MenuSnapshot& snapshot);
// Each day is a text of 24 hour codes (hex digits; a day holding a code above
// 15 becomes a list of 24 numbers instead).
nlohmann::ordered_json decodeSchedule(const MenuSnapshot& snapshot);
void encodeSchedule(const JsonField& page, MenuSnapshot& snapshot);
// Dates as "YYYY-MM-DD" in table order.
nlohmann::ordered_json decodeHoliday(const MenuSnapshot& snapshot);
void encodeHoliday(const JsonField& page, MenuSnapshot& snapshot);

} // namespace vordel::configtool::recordPages
