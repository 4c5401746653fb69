#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

// The decimal side of the display patterns (VbFormat.h), kept apart from the
// date side.
namespace zarno::vb::detail {

// A number as decimal digits, so that rounding works on the digits shown
// rather than on the binary value behind them.
struct Decimal {
    bool negative = false;
    QString whole;    // no leading zeros; empty for a zero whole part
    QString fraction; // no trailing zeros

    // Doubles carry 15 significant digits, integers all of theirs.
    static Decimal of(double number);
    static Decimal of(qint64 number);

    bool isZero() const { return whole.isEmpty() && fraction.isEmpty(); }
    // Multiplies by 10 to the power of places (negative places divide).
    void shift(int places);
    // Keeps that many decimals, rounding half away from zero.
    void round(int places);
};

// True when the pattern has a digit place (0 or #) outside quoted text.
bool isNumberPattern(const QString& pattern);
QString formatDecimal(const Decimal& number, const QString& pattern);

// A number's own text: up to 15 significant digits, an exponent from 1E+15
// up and below 0.0001 ("1E-05").
QString plainNumber(double number);

// A whole text that is a plain number ("12", "-1.5", "2E3"), nothing else.
std::optional<std::variant<qint64, double>> parseNumberText(QStringView text);

} // namespace zarno::vb::detail
