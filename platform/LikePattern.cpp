#include "platform/LikePattern.h"

#include "platform/Database.h"

#include <vector>

namespace zarno {

namespace {

struct Token {
    enum Kind { Literal, AnyRun, AnyOne, Digit, Set } kind = Literal;
    QChar ch;                                    // Literal, folded
    std::vector<std::pair<QChar, QChar>> ranges; // Set, folded
    bool negated = false;                        // Set
};

QChar fold(QChar c)
{
    return c.toCaseFolded();
}

// Reads "[…]" from just after the "[" at `i`; false when no "]" closes it.
bool readSet(const QString& pattern, qsizetype& i, Token& token)
{
    qsizetype j = i;
    token.kind = Token::Set;
    if (j < pattern.size() && pattern[j] == QLatin1Char('!')) {
        token.negated = true;
        ++j;
    }
    while (j < pattern.size() && pattern[j] != QLatin1Char(']')) {
        const QChar low = fold(pattern[j]);
        if (j + 2 < pattern.size() && pattern[j + 1] == QLatin1Char('-') &&
            pattern[j + 2] != QLatin1Char(']')) {
            QChar high = fold(pattern[j + 2]);
            token.ranges.emplace_back(std::min(low, high), std::max(low, high));
            j += 3;
        } else {
            token.ranges.emplace_back(low, low);
            ++j;
        }
    }
    if (j >= pattern.size())
        return false;
    i = j + 1;
    return true;
}

std::vector<Token> compile(const QString& pattern)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i++];
        Token token;
        if (c == QLatin1Char('*')) {
            if (!tokens.empty() && tokens.back().kind == Token::AnyRun)
                continue;
            token.kind = Token::AnyRun;
        } else if (c == QLatin1Char('?')) {
            token.kind = Token::AnyOne;
        } else if (c == QLatin1Char('#')) {
            token.kind = Token::Digit;
        } else if (c == QLatin1Char('[')) {
            Token set;
            if (readSet(pattern, i, set)) {
                // "[]" stands for no character at all.
                if (set.ranges.empty() && !set.negated)
                    continue;
                token = std::move(set);
            } else
                token.ch = fold(c);
        } else {
            token.ch = fold(c);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool matchesOne(const Token& token, QChar c)
{
    switch (token.kind) {
    case Token::Literal:
        return token.ch == c;
    case Token::AnyOne:
        return true;
    case Token::Digit:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Token::Set: {
        bool inSet = false;
        for (const auto& [low, high] : token.ranges)
            inSet = inSet || (c >= low && c <= high);
        return inSet != token.negated;
    }
    case Token::AnyRun:
        break;
    }
    return false;
}

// Every token but "*" takes exactly one character, so the classic
// two-finger walk with one remembered "*" decides the match without
// exponential backtracking.
bool matchTokens(const std::vector<Token>& tokens, const QString& text)
{
    std::vector<QChar> folded;
    folded.reserve(text.size());
    for (const QChar c : text)
        folded.push_back(fold(c));

    size_t t = 0, p = 0;
    size_t starToken = SIZE_MAX, starText = 0;
    while (t < folded.size()) {
        if (p < tokens.size() && tokens[p].kind == Token::AnyRun) {
            starToken = p++;
            starText = t;
        } else if (p < tokens.size() && matchesOne(tokens[p], folded[t])) {
            ++p;
            ++t;
        } else if (starToken != SIZE_MAX) {
            p = starToken + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && tokens[p].kind == Token::AnyRun)
        ++p;
    return p == tokens.size();
}

} // namespace

bool likePatternMatch(const QString& pattern, const QString& text)
{
    // A search runs the same pattern over every row: compile it once.
    thread_local QString lastPattern;
    thread_local std::vector<Token> lastTokens;
    thread_local bool compiled = false;
    if (!compiled || pattern != lastPattern) {
        lastTokens = compile(pattern);
        lastPattern = pattern;
        compiled = true;
    }
    return matchTokens(lastTokens, text);
}

void registerLikeFunction(db::Database& db)
{
    db.registerFunction(QStringLiteral("vb_like"), 2, [](const QVariantList& args) -> QVariant {
        if (args[0].isNull() || args[1].isNull())
            return {};
        return likePatternMatch(args[1].toString(), args[0].toString()) ? 1 : 0;
    });
}

} // namespace zarno
