// One copy per user: the running copy's mutex is named after the whole user name, whatever its
// length and its characters, so two users never share it and one user always finds it.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "win32/one_copy.h"

using vantrel::win32::CurrentUserName;
using vantrel::win32::kLongestObjectName;
using vantrel::win32::OneCopyName;
using vantrel::win32::OneCopyNameFor;

namespace {

TEST(OneCopyNameTest, EachUserHasANameOfHisOwnWithinTheSystemsLimit) {
    const std::wstring longest(kLongestObjectName, L'x');
    const std::wstring users[] = {
        L"",
        L"anna",
        L"j\u00f6rg",
        std::wstring(100, L'\u65e5'),
        std::wstring(236, L'a'),  // the longest that is used as it is
        std::wstring(237, L'a'),
        std::wstring(237, L'b'),
        std::wstring(300, L'\u65e5'),
        std::wstring(300, L'\u65e5') + L"x",
        longest,
    };
    std::set<std::wstring> names;
    for (const std::wstring& user : users) {
        SCOPED_TRACE(testing::Message() << "a name of " << user.size() << " characters");
        const std::wstring name = OneCopyNameFor(user);
        EXPECT_LE(name.size(), kLongestObjectName);
        EXPECT_EQ(OneCopyNameFor(user), name) << "the same user, another name";
        EXPECT_TRUE(names.insert(name).second) << "two users share a name";
        // The system takes it: a mutex of that name can be made.
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        EXPECT_NE(mutex, nullptr) << "error " << GetLastError();
        if (mutex != nullptr)
            CloseHandle(mutex);
    }
    EXPECT_EQ(OneCopyNameFor(L"anna"), L"Global\\Korvath.Vantrel.anna");
}

// Sets the variable for the test's life, and puts the one it replaces back.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
        had_ = size > 0;
        if (had_) {
            old_.resize(size);
            old_.resize(GetEnvironmentVariableW(name, old_.data(), size));
        }
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }

  private:
    const wchar_t* name_;
    bool had_ = false;
    std::wstring old_;
};

TEST(OneCopyNameTest, ALongUserNameIsReadWhole) {
    // Wine takes the user's name from this variable of the process; Windows does not, and there
    // the name cannot be chosen by a test.
    {
        ScopedVariable probe(L"WINEUSERNAME", L"vantrel-probe");
        if (CurrentUserName() != L"vantrel-probe")
            GTEST_SKIP() << "the system's user name cannot be set here";
    }
    // 300 characters of three bytes each in UTF-8: larger than any buffer made for 256
    // characters of one byte.
    const std::wstring user(300, L'\u65e5');
    ScopedVariable name(L"WINEUSERNAME", user);
    EXPECT_EQ(CurrentUserName(), user);
    EXPECT_EQ(OneCopyName(), OneCopyNameFor(user));
    EXPECT_NE(OneCopyName(), OneCopyNameFor(L"")) << "the name all users share";
}

}  // namespace
