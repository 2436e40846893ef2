// One copy of the program per user: the name of the mutex that the running copy holds.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::win32 {

// The longest name the system takes for a mutex, without the final zero.
inline constexpr std::size_t kLongestObjectName = 259;

// The mutex's name for that user: the same at every start of that user and another for every
// other user, within the system's limit however long the user's name is.
std::wstring OneCopyNameFor(std::wstring_view user);

// The current user's name, whole however long it is; empty when the system gives none.
std::wstring CurrentUserName();

// The mutex's name for the current user.
std::wstring OneCopyName();

}  // namespace vantrel::win32
