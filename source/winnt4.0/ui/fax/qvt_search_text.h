// The phone-book search's text rules: keyword and searched text are brought to one form in the
// Shift-JIS code page (kana to full-width katakana with separate voicing marks, Latin letters to
// full-width capitals, digits to full-width) and compared character by character.
#pragma once

#include <string>
#include <string_view>

// The search form of an ANSI text; it may be up to twice as long.
std::string uiConvertString(std::string_view text);
// The same into out (its room kept for the next text).
void uiConvertString(std::string_view text, std::string& out);

// Search conditions of combo 4504.
inline constexpr int kQvtSearchBegins = 0;
inline constexpr int kQvtSearchContains = 1;

// 1 when the search form of text matches the search form of keyword under the condition: begins
// with it, or holds it starting at one of its characters (never inside a double-byte character).
// An empty keyword matches every text.
bool uiCompaString(std::string_view convertedText, std::string_view convertedKeyword, int condition);
