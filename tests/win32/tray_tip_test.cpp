// The tray tip is cut to the status area's field between two characters of the program's code
// page: a name in UTF-8 (the program's code page where the system honours it) or in a
// double-byte code page never ends in half a character.
#include <gtest/gtest.h>

#include <string>

#include "win32/shell_win32.h"

using vantrel::win32::TipText;

namespace {

TEST(TipTextTest, TheTipEndsBetweenTwoCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t room;
        UINT codePage;
        std::string tip;
    };
    const std::string heading = "Vantrel\n\r";
    const Case cases[] = {
        {"a short tip stays whole", heading + "Alarms: 3", 127, CP_UTF8, heading + "Alarms: 3"},
        {"ASCII is cut at the room", std::string(130, 'a'), 127, CP_UTF8, std::string(127, 'a')},
        // "é" is two bytes, "日" three, "😀" four: each is kept whole or left out whole.
        {"two bytes across the edge", std::string(126, 'a') + "\xC3\xA9", 127, CP_UTF8,
         std::string(126, 'a')},
        {"two bytes up to the edge", std::string(125, 'a') + "\xC3\xA9" + "b", 127, CP_UTF8,
         std::string(125, 'a') + "\xC3\xA9"},
        {"three bytes across the edge", std::string(125, 'a') + "\xE6\x97\xA5", 127, CP_UTF8,
         std::string(125, 'a')},
        {"four bytes across the edge", std::string(124, 'a') + "\xF0\x9F\x98\x80", 127, CP_UTF8,
         std::string(124, 'a')},
        {"four bytes up to the edge", std::string(123, 'a') + "\xF0\x9F\x98\x80" + "b", 127,
         CP_UTF8, std::string(123, 'a') + "\xF0\x9F\x98\x80"},
        // A tip that was cut in a character before it came here loses the piece.
        {"a piece at the end", "Alarms \xE6\x97", 127, CP_UTF8, "Alarms "},
        {"stray continuation bytes stay", "a\x80\x80", 127, CP_UTF8, "a\x80\x80"},
        // Western European Windows: every byte is a character.
        {"one byte a character", std::string(126, 'a') + "\xE9\xE9", 127, 1252,
         std::string(126, 'a') + "\xE9"},
        // Japanese Windows: 0x93 begins a character of two bytes.
        {"a double-byte character across the edge", std::string(126, 'a') + "\x93\xFA", 127, 932,
         std::string(126, 'a')},
        {"no room", "abc", 0, CP_UTF8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TipText(c.text, c.room, c.codePage), c.tip);
    }
}

}  // namespace
