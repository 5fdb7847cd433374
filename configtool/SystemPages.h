#pragma once

#include "configtool/JsonField.h"
#include "configtool/MenuSnapshot.h"

#include <nlohmann/json.hpp>

// The pages kept in the system buffer: buzzer and interval (section 15),
// date/time (17), password (13), audio (19) and the RS-232C settings (14),
// which are shown but never written.
namespace vordel::configtool::systemPages {

nlohmann::ordered_json decodeBuzzer(const MenuSnapshot& snapshot);
void encodeBuzzer(const JsonField& page, MenuSnapshot& snapshot);
nlohmann::ordered_json decodeInterval(const MenuSnapshot& snapshot);
void encodeInterval(const JsonField& page, MenuSnapshot& snapshot);
nlohmann::ordered_json decodeDateTime(const MenuSnapshot& snapshot);
void encodeDateTime(const JsonField& page, MenuSnapshot& snapshot);
// Passwords appear only when the snapshot includes them.
nlohmann::ordered_json decodePassword(const MenuSnapshot& snapshot);
void encodePassword(const JsonField& page, MenuSnapshot& snapshot);
nlohmann::ordered_json decodeAudio(const MenuSnapshot& snapshot);
void encodeAudio(const JsonField& page, MenuSnapshot& snapshot);
nlohmann::ordered_json decodeSerial(const MenuSnapshot& snapshot);
void encodeSerial(const JsonField& page, MenuSnapshot& snapshot);

// Zeroes the password fields of the user table (a document without passwords).
void clearPasswords(MenuSnapshot& snapshot);

} // namespace vordel::configtool::systemPages
