#include "platform/VbNumber.h"

#include "platform/VbFormat.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace zarno::vb {

namespace detail {

namespace {

void normalise(Decimal& number)
{
    qsizetype lead = 0;
    while (lead < number.whole.size() && number.whole[lead] == u'0')
        ++lead;
    number.whole.remove(0, lead);
    qsizetype end = number.fraction.size();
    while (end > 0 && number.fraction[end - 1] == u'0')
        --end;
    number.fraction.truncate(end);
    if (number.isZero())
        number.negative = false;
}

// Digits with the decimal point after `point` of them (point may lie outside).
Decimal fromDigits(bool negative, const QString& digits, qsizetype point)
{
    Decimal number;
    number.negative = negative;
    if (point <= 0) {
        number.fraction = QString(-point, u'0') + digits;
    } else if (point >= digits.size()) {
        number.whole = digits + QString(point - digits.size(), u'0');
    } else {
        number.whole = digits.left(point);
        number.fraction = digits.mid(point);
    }
    normalise(number);
    return number;
}

} // namespace

Decimal Decimal::of(double number)
{
    if (!std::isfinite(number) || number == 0)
        return {};
    // "d.dddddddddddddde±x": the 15 significant digits the programs show.
    const QString text = QString::number(std::fabs(number), 'e', 14);
    const qsizetype e = text.indexOf(u'e');
    const QString digits = text.left(e).remove(u'.');
    const int exponent = text.mid(e + 1).toInt();
    return fromDigits(number < 0, digits, exponent + 1);
}

Decimal Decimal::of(qint64 number)
{
    Decimal out;
    out.negative = number < 0;
    // The magnitude as text also holds for the lowest value, which has no
    // positive counterpart.
    out.whole = QString::number(number);
    if (out.negative)
        out.whole.remove(0, 1);
    normalise(out);
    return out;
}

void Decimal::shift(int places)
{
    *this = fromDigits(negative, whole + fraction, whole.size() + places);
}

void Decimal::round(int places)
{
    if (fraction.size() <= places)
        return;
    const bool up = fraction[places] >= u'5';
    fraction.truncate(places);
    if (up) {
        QString digits = whole + fraction;
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
        const qsizetype point = digits.size() - places;
        whole = digits.left(point);
        fraction = digits.mid(point);
    }
    normalise(*this);
}

namespace {

enum class Piece { Literal, Zero, Hash, Point, Group, Scale, Percent };

struct Part {
    Piece piece;
    QString text;
};

// Splits at ";" outside quoted text; quoted text and escapes stay as written.
QStringList sectionsOf(const QString& pattern)
{
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            sections.back() += c;
            sections.back() += pattern[++i];
            continue;
        }
        if (!quoted && c == u';')
            sections.append(QString());
        else
            sections.back() += c;
    }
    return sections;
}

std::vector<Part> partsOf(const QString& section)
{
    std::vector<Part> parts;
    const auto literal = [&parts](QStringView text) {
        if (!parts.empty() && parts.back().piece == Piece::Literal)
            parts.back().text += text;
        else
            parts.push_back({Piece::Literal, text.toString()});
    };
    bool pointSeen = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            qsizetype end = section.indexOf(u'"', i + 1);
            if (end < 0)
                end = section.size();
            literal(QStringView(section).mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                literal(QStringView(section).mid(++i, 1));
        } else if (c == u'0' || c == u'#') {
            parts.push_back({c == u'0' ? Piece::Zero : Piece::Hash, {}});
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
            parts.push_back({Piece::Point, {}});
        } else if (c == u'%') {
            parts.push_back({Piece::Percent, {}});
        } else if (c == u',' && !pointSeen) {
            parts.push_back({Piece::Group, {}}); // told apart below
        } else {
            literal(QStringView(section).mid(i, 1));
        }
    }
    // A comma between digit places groups thousands; one after the last digit
    // place of the whole part divides by a thousand; one before any digit
    // place is plain text.
    const auto isDigit = [](const Part& p) {
        return p.piece == Piece::Zero || p.piece == Piece::Hash;
    };
    for (std::size_t i = 0; i < parts.size() && parts[i].piece != Piece::Point; ++i) {
        if (parts[i].piece != Piece::Group)
            continue;
        bool before = false;
        bool after = false;
        for (std::size_t j = 0; j < i; ++j)
            before = before || isDigit(parts[j]);
        for (std::size_t j = i + 1; j < parts.size() && parts[j].piece != Piece::Point; ++j)
            after = after || isDigit(parts[j]);
        if (!before)
            parts[i] = {Piece::Literal, QStringLiteral(",")};
        else if (!after)
            parts[i].piece = Piece::Scale;
    }
    return parts;
}

QString formatSection(Decimal number, const QString& section, bool withSign)
{
    const std::vector<Part> parts = partsOf(section);
    int wholePlaces = 0;
    int firstZero = -1; // the whole place from which on every place shows a digit
    int fractionPlaces = 0;
    int minFraction = 0;
    bool grouping = false;
    int shift = 0;
    bool afterPoint = false;
    for (const Part& part : parts) {
        switch (part.piece) {
        case Piece::Zero:
        case Piece::Hash:
            if (afterPoint) {
                ++fractionPlaces;
                if (part.piece == Piece::Zero)
                    minFraction = fractionPlaces;
            } else {
                if (part.piece == Piece::Zero && firstZero < 0)
                    firstZero = wholePlaces;
                ++wholePlaces;
            }
            break;
        case Piece::Point:
            afterPoint = true;
            break;
        case Piece::Group:
            grouping = true;
            break;
        case Piece::Scale:
            shift -= 3;
            break;
        case Piece::Percent:
            shift += 2;
            break;
        case Piece::Literal:
            break;
        }
    }
    const int minWhole = firstZero < 0 ? 0 : wholePlaces - firstZero;

    number.shift(shift);
    number.round(fractionPlaces);
    QString digits = number.whole;
    if (digits.size() < minWhole)
        digits.prepend(QString(minWhole - digits.size(), u'0'));
    const qsizetype count = digits.size();
    // Digit at index k has count - 1 - k places to its right.
    const auto put = [&](QString& out, qsizetype k) {
        out += digits[k];
        const qsizetype right = count - 1 - k;
        if (grouping && right > 0 && right % 3 == 0)
            out += u',';
    };

    QString out = withSign && number.negative ? QStringLiteral("-") : QString();
    int place = 0;
    int fractionPlace = 0;
    afterPoint = false;
    for (const Part& part : parts) {
        switch (part.piece) {
        case Piece::Literal:
            out += part.text;
            break;
        case Piece::Percent:
            out += u'%';
            break;
        case Piece::Group:
        case Piece::Scale:
            break;
        case Piece::Point:
            if (wholePlaces == 0) {
                for (qsizetype k = 0; k < count; ++k)
                    put(out, k);
            }
            afterPoint = true;
            out += u'.';
            break;
        case Piece::Zero:
        case Piece::Hash:
            if (afterPoint) {
                if (fractionPlace < number.fraction.size())
                    out += number.fraction[fractionPlace];
                else if (fractionPlace < minFraction)
                    out += u'0';
                ++fractionPlace;
                break;
            }
            // The first place also takes the digits the pattern has no room for.
            if (place == 0) {
                for (qsizetype k = 0; k < count - wholePlaces; ++k)
                    put(out, k);
            }
            const qsizetype fromRight = wholePlaces - 1 - place;
            if (fromRight < count)
                put(out, count - 1 - fromRight);
            ++place;
            break;
        }
    }
    return out;
}

} // namespace

bool isNumberPattern(const QString& pattern)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\\')
            ++i;
        else if (!quoted && (c == u'0' || c == u'#'))
            return true;
    }
    return false;
}

QString formatDecimal(const Decimal& number, const QString& pattern)
{
    const QStringList sections = sectionsOf(pattern);
    // An empty section stands in for nothing: the first one is used with a sign.
    if (number.negative && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(number, sections[1], false);
    if (number.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(number, sections[2], false);
    return formatSection(number, sections[0], true);
}

QString plainNumber(double number)
{
    if (number == 0)
        return QStringLiteral("0");
    // The general form switches to an exponent exactly where the programs'
    // number texts do: from 15 digits before the point, below 0.0001.
    return QString::number(number, 'g', 15).toUpper();
}

std::optional<std::variant<qint64, double>> parseNumberText(QStringView text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text.toString()).hasMatch())
        return std::nullopt;
    const QByteArray ascii = text.trimmed().toLatin1();
    bool ok = false;
    const qint64 whole = ascii.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = ascii.toDouble(&ok);
    if (ok && std::isfinite(real))
        return real;
    return std::nullopt;
}

} // namespace detail

double val(QStringView text)
{
    // Blanks, tabs and line feeds do not end the number; they are not read at all.
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            compact += c;
    }
    const auto isDigit = [&compact](qsizetype i) {
        return i < compact.size() && compact[i] >= u'0' && compact[i] <= u'9';
    };
    QByteArray ascii;
    qsizetype i = 0;
    if (i < compact.size() && (compact[i] == u'+' || compact[i] == u'-')) {
        if (compact[i] == u'-')
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    ascii += '0'; // so that ".5" reads as "0.5"
    for (; isDigit(i); ++i, ++mantissaDigits)
        ascii += char(compact[i].unicode());
    if (i < compact.size() && compact[i] == u'.') {
        ascii += '.';
        for (++i; isDigit(i); ++i, ++mantissaDigits)
            ascii += char(compact[i].unicode());
    }
    if (mantissaDigits == 0)
        return 0;
    bool exponentDown = false;
    if (i < compact.size() && QStringLiteral("eEdD").contains(compact[i])) {
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < compact.size() && (compact[j] == u'+' || compact[j] == u'-')) {
            exponentDown = compact[j] == u'-';
            exponent += char(compact[j++].unicode());
        }
        const qsizetype digitsStart = j;
        for (; isDigit(j); ++j)
            exponent += char(compact[j].unicode());
        if (j > digitsStart)
            ascii += exponent;
    }
    bool ok = false;
    const double number = ascii.toDouble(&ok);
    if (ok)
        return number;
    // The syntax is sound by now, so only the exponent can have failed it.
    if (exponentDown)
        return 0;
    return ascii.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
}

QString str(double number)
{
    QString text = detail::plainNumber(number);
    // The sign position comes first; a zero before the point is left out.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return number < 0 ? text : u' ' + text;
}

QString str(qint64 number)
{
    return number < 0 ? QString::number(number) : u' ' + QString::number(number);
}

QString str(int number)
{
    return str(qint64(number));
}

} // namespace zarno::vb
