// The recorder's key table against what the screen does with each code, and
// against the table written down in the simulator's README.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "KeyReaction.h"
#include "dvrsim/video/RecorderKeys.h"

namespace dvrsim {
namespace {

std::string hexCode(std::uint16_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", code);
    return text;
}

TEST(DvrsimRecorderKeys, EveryCodeDoesWhatTheTableSays)
{
    for (const RecorderKey& key : recorderKeys()) {
        for (unsigned code = key.first; code <= key.last; ++code) {
            const auto c = static_cast<std::uint16_t>(code);
            EXPECT_EQ(test::observedKeyMeaning(c), keyMeaning(c)) << hexCode(c);
        }
    }
}

TEST(DvrsimRecorderKeys, UnknownCodesHaveNoMeaningAndChangeNothing)
{
    for (std::uint16_t code : {0x0000, 0x0032, 0x0107, 0x0201, 0x020B, 0x0300, 0x0311, 0x0901, 0x0905, 0xFFFF}) {
        EXPECT_EQ(findRecorderKey(code), nullptr) << hexCode(code);
        EXPECT_EQ(keyMeaning(code), "") << hexCode(code);
        EXPECT_EQ(test::observedKeyMeaning(code), "") << hexCode(code);
    }
}

TEST(DvrsimRecorderKeys, CameraCodesNameTheirCamera)
{
    EXPECT_EQ(keyMeaning(0x0301), "CAMERA 1");
    EXPECT_EQ(keyMeaning(0x0310), "CAMERA 16");
    EXPECT_EQ(keyMeaning(0x0204), "PAUSE");
}

// Each row of the table appears in the README as "| 0xCODE | NAME |" (a range
// as "| 0xFIRST-0xLAST | NAME n |").
TEST(DvrsimRecorderKeys, TheReadmeListsEveryRow)
{
    std::ifstream file(DVRSIM_README);
    ASSERT_TRUE(file) << DVRSIM_README;
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    for (const RecorderKey& key : recorderKeys()) {
        std::string row = "| " + hexCode(key.first);
        if (key.last != key.first)
            row += "-" + hexCode(key.last) + " | " + std::string(key.name) + " n |";
        else
            row += " | " + std::string(key.name) + " |";
        EXPECT_NE(readme.find(row), std::string::npos) << row;
    }
}

} // namespace
} // namespace dvrsim
