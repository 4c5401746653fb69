#pragma once

#include <QString>

namespace zarno {

namespace db {
class Database;
} // namespace db

// The search boxes' pattern language: "*" any run of characters, "?" one
// character, "#" one digit, "[…]" one character of a set ("[a-f]" ranges,
// "[!…]" the complement; "*", "?", "#" inside stand for themselves). Every
// other character, "%" and "_" among them, stands for itself. Letter case is
// ignored, beyond ASCII too. A "[" with no closing "]" is a plain "[", so a
// half-typed set still finds the text as typed. The whole text must match:
// a search for a fragment wraps it as "*fragment*".
bool likePatternMatch(const QString& pattern, const QString& text);

// Registers vb_like(text, pattern) on the connection: 1 when the text
// matches, 0 when not, NULL when either is NULL.
void registerLikeFunction(db::Database& db);

} // namespace zarno
