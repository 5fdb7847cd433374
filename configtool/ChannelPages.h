#pragma once

#include "configtool/JsonField.h"
#include "configtool/MenuSnapshot.h"

#include <nlohmann/json.hpp>

// The pages kept in the channel table (section 2): camera, alarm and event
// popup, one entry per camera of the recorder.
namespace vordel::configtool::channelPages {

nlohmann::ordered_json decodeCamera(const MenuSnapshot& snapshot);
void encodeCamera(const JsonField& page, MenuSnapshot& snapshot);
nlohmann::ordered_json decodeAlarm(const MenuSnapshot& snapshot);
void encodeAlarm(const JsonField& page, MenuSnapshot& snapshot);
nlohmann::ordered_json decodeEventPopup(const MenuSnapshot& snapshot);
void encodeEventPopup(const JsonField& page, MenuSnapshot& snapshot);

} // namespace vordel::configtool::channelPages
