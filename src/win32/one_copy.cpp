#include "win32/one_copy.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace vantrel::win32 {

namespace {

// In the session-wide namespace, so that a start from another session of the same user (a
// remote desktop) finds the running copy too.
constexpr std::wstring_view kPrefix = L"Global\\Korvath.Vantrel.";
// A name too long for the limit is told by its fingerprint, after a mark that no user name
// holds (Windows refuses ':' in account names).
constexpr std::wstring_view kLongPrefix = L"Global\\Korvath.Vantrel:";

std::wstring Hex(std::uint64_t value) {
    constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text(16, L'0');
    for (std::size_t i = text.size(); i-- > 0; value >>= 4)
        text[i] = kDigits[value & 0xF];
    return text;
}

// FNV-1a over the name's UTF-16 units: the same name always gives the same fingerprint.
std::uint64_t Fingerprint(std::wstring_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (wchar_t unit : text) {
        for (int shift = 0; shift < 16; shift += 8) {
            hash ^= (static_cast<std::uint16_t>(unit) >> shift) & 0xFF;
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

}  // namespace

std::wstring OneCopyNameFor(std::wstring_view user) {
    if (kPrefix.size() + user.size() <= kLongestObjectName)
        return std::wstring(kPrefix) + std::wstring(user);
    return std::wstring(kLongPrefix) + Hex(Fingerprint(user));
}

std::wstring CurrentUserName() {
    // Asked for its size first: a name of any length is read whole. The wide form keeps every
    // character, whatever the program's code page.
    DWORD size = 0;
    GetUserNameW(nullptr, &size);
    for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
        std::wstring name(size, L'\0');
        DWORD room = size;
        if (GetUserNameW(name.data(), &room) != FALSE) {
            name.resize(std::wcslen(name.c_str()));
            return name;
        }
        // The name grew between the two calls: asked again with the size now given.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || room <= size)
            break;
        size = room;
    }
    return {};
}

std::wstring OneCopyName() {
    return OneCopyNameFor(CurrentUserName());
}

}  // namespace vantrel::win32
