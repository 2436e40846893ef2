// The Windows front end's services: a name chosen in the open-file dialog is handed to the
// program only where its code page holds it exactly.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "win32/services_win32.h"

using vantrel::win32::InCodePage;

TEST(InCodePageTest, AChosenNameIsTakenOnlyWhereTheCodePageHoldsItExactly) {
    struct Case {
        const wchar_t* name;
        UINT codePage;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {L"", 1252, ""},
        {L"C:\\Music\\wake.mp3", 1252, "C:\\Music\\wake.mp3"},
        {L"C:\\caf\u00e9.wav", 1252, "C:\\caf\xE9.wav"},
        // Characters that Western European Windows has no byte for.
        {L"Z:\\\u65e5\u672c.exe", 1252, std::nullopt},
        // A look-alike ('a' for 'a' with a macron) would name another file.
        {L"C:\\\u0101.txt", 1252, std::nullopt},
        {L"Z:\\\u65e5\u672c.exe", CP_UTF8, "Z:\\\xE6\x97\xA5\xE6\x9C\xAC.exe"},
        {L"Z:\\\U0001F600.mp3", CP_UTF8, "Z:\\\xF0\x9F\x98\x80.mp3"},
        // Half of a pair of surrogates has no UTF-8 form.
        {L"C:\\\xD800x.txt", CP_UTF8, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", case " << &c - cases);
        EXPECT_EQ(InCodePage(c.name, c.codePage), c.bytes);
    }
}
