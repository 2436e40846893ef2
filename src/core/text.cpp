/*
 * Trims and compares byte text: TrimView narrows a view without copying, and SameName and
 * KeyWithin compare through the single-byte FoldCase.
 */
#include "core/text.h"

#include <algorithm>

namespace vantrel {

namespace {
bool IsTrimmed(char c) {
    // The cast matters where char is signed: byte 0xE9 would be -23 there and be trimmed.
    return static_cast<unsigned char>(c) <= 32;
}
}  // namespace

std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = FoldCase(c);
    return folded;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

bool KeyWithin(std::string_view path, std::string_view key) {
    // "ab\c" lies within "AB", but "abc" does not: its byte after the key is no '\'. The size test
    // keeps that index in range.
    return SameName(path, key) || (path.size() > key.size() && path[key.size()] == '\\' &&
                                   SameName(path.substr(0, key.size()), key));
}

}  // namespace vantrel
