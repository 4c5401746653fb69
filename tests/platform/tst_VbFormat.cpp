#include "platform/Database.h"
#include "platform/VbFormat.h"

#include "VbTestValues.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace zarno;

using namespace zarno::testing;

class tst_VbFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formatDate_data();
    void formatDate();
    void formatGeneralDate();
    void formatNumber_data();
    void formatNumber();
    void val_data();
    void val();
    void str_data();
    void str();
    void sqlFunctions_data();
    void sqlFunctions();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_db;
};

void tst_VbFormat::initTestCase()
{
    QVERIFY(m_dir.isValid());
    db::OpenOptions options;
    options.create = true;
    options.cacheKiB = 2048;
    m_db = db::Database::open(m_dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"), options);
}

void tst_VbFormat::formatDate_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, QDateTime moment, const char* pattern,
                        const char* expected) {
        QTest::newRow(name) << moment << QString::fromLatin1(pattern)
                            << QString::fromLatin1(expected);
    };
    // The day grid's captions.
    row("grid row 0", at(2004, 1, 31, 0, 0), "hh:mmAm/Pm", "12:00AM");
    row("grid row 12", at(2004, 1, 31, 1, 0), "hh:mmAm/Pm", "01:00AM");
    row("grid noon", at(2004, 1, 31, 12, 0), "hh:mmAm/Pm", "12:00PM");
    row("grid row 287", at(2004, 1, 31, 23, 55), "hh:mmAm/Pm", "11:55PM");
    row("planner clock", at(2004, 1, 31, 14, 5, 9), "hh:mm:ss Am/Pm", "02:05:09 PM");
    row("editor times", at(2004, 1, 31, 10, 0), "hh:mm Am/Pm", "10:00 AM");
    row("24-hour without a marker", at(2004, 1, 31, 14, 5, 9), "hh:mm:ss", "14:05:09");
    row("bare 12-hour hour", at(2004, 1, 31, 0, 30), "h:nn a/p", "12:30 a");
    row("lower-case marker", at(2004, 1, 31, 12, 30), "h:nn am/pm", "12:30 pm");
    row("marker case from its first letter", at(2004, 1, 31, 23, 0), "hh aM/pM", "11 pm");
    // The literals of statements.
    row("planner date literal", at(2004, 2, 3), "mm/dd/yyyy", "02/03/2004");
    row("trimming literal", at(2004, 2, 3), "yyyy-mm-dd", "2004-02-03");
    row("tray literal", at(2026, 12, 8, 2, 30), "m/d/yy hh:mm AM/PM", "12/8/26 02:30 AM");
    row("tray literal after noon", at(2004, 1, 31, 14, 5), "m/d/yy hh:mm AM/PM",
        "1/31/04 02:05 PM");
    // Display forms.
    row("tray list", at(2004, 1, 31, 14, 5), "mm/dd/yy hh:mmA/P", "01/31/04 02:05P");
    row("tray events line", at(2004, 1, 31, 9, 5), "(mm/dd/yy hh:mm Am/Pm)", "(01/31/04 09:05 AM)");
    row("editor date", at(2004, 1, 31), "(ddd) mmm-dd-yyyy", "(Sat) Jan-31-2004");
    row("editor alarm", at(2004, 2, 29, 23, 59), "(ddd) mmm-dd-yyyy hh:mm Am/Pm",
        "(Sun) Feb-29-2004 11:59 PM");
    row("letters in either case", at(2004, 1, 31), "(ddd) MMM/dd/yyyy", "(Sat) Jan/31/2004");
    row("mail date line", at(2026, 12, 8, 14, 5, 9), "Ddd, dd Mmm YYYY hh:mm:ss",
        "Tue, 08 Dec 2026 14:05:09");
    row("contact history", at(2004, 1, 31), "ddd-dd-mmm-yy", "Sat-31-Jan-04");
    row("world clock", at(2004, 1, 31, 14, 5), "mm/dd", "01/31");
    row("long date", at(2004, 1, 31), "dddddd", "Saturday, January 31, 2004");
    row("short date", at(2004, 2, 3), "ddddd", "2/3/2004");
    row("month summary", at(2004, 9, 1), "mmmm yyyy", "September 2004");
    row("full names", at(2004, 1, 7), "dddd d mmmm", "Wednesday 7 January");
    row("week summary", at(2004, 1, 4), "\"Week \"ww", "Week 2");
    row("single letters", at(2004, 2, 3, 8, 5, 9), "d-m-y w q h:n:s", "3-2-34 3 1 8:5:9");
    row("mm before ss is minutes", at(2004, 1, 31, 14, 5, 9), "mm:ss", "05:09");
    row("mm after a date is the month", at(2004, 1, 31, 14, 5, 9), "dd mm", "31 01");
    row("mmm after hh is a month name", at(2004, 1, 31, 14, 5), "hh mmm", "14 Jan");
    row("quoted and escaped letters", at(2004, 1, 31, 14, 5), "\"Today at\" h\\h nn",
        "Today at 14h 05");
    row("long time", at(2004, 1, 31, 14, 5, 9), "ttttt", "2:05:09 PM");
    row("long time leaves 24 hours alone", at(2004, 1, 31, 14, 5, 9), "hh ttttt", "14 2:05:09 PM");
    row("locale marker", at(2004, 1, 31, 14, 5), "h AMPM", "2 PM");
}

void tst_VbFormat::formatDate()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vb::format(moment, pattern), expected);
    QCOMPARE(vb::format(QVariant(moment), pattern), expected);
}

void tst_VbFormat::formatGeneralDate()
{
    QCOMPARE(vb::format(at(2004, 1, 31, 14, 5, 9), QString()), u"1/31/2004 2:05:09 PM");
    QCOMPARE(vb::format(QDate(2004, 1, 31), QString()), u"1/31/2004");
    QCOMPARE(vb::format(QTime(0, 0), QString()), u"12:00:00 AM");
    QCOMPARE(vb::format(QTime(14, 5), QStringLiteral("hh:mm Am/Pm")), u"02:05 PM");
    QCOMPARE(vb::format(QDate(2004, 1, 31), QStringLiteral("hh:mm")), u"00:00");
    QVERIFY(vb::format(QDate(), QStringLiteral("dd")).isEmpty());
    QVERIFY(vb::format(QVariant(), QStringLiteral("dd")).isEmpty());
}

void tst_VbFormat::formatNumber_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, QVariant value, const char* pattern,
                        const char* expected) {
        QTest::newRow(name) << value << QString::fromLatin1(pattern)
                            << QString::fromLatin1(expected);
    };
    row("hours", 1, "#0", "1");
    row("zero hours", 0, "#0", "0");
    row("hours rounded", 1.5, "#0", "2");
    row("grid row", 12, "000", "012");
    row("row 288", 288, "000", "288");
    row("more digits than places", 1234, "000", "1234");
    row("tag id", 7, "00000000", "00000007");
    row("tray user id", 42, "000000", "000042");
    row("large id stays exact", qint64(99'999'999), "00000000", "99999999");
    row("negative zero-padded", -5, "000", "-005");
    row("two decimals", 3.14159, "0.00", "3.14");
    row("halves round away from zero", 0.125, "0.00", "0.13");
    row("negative halves too", -2.5, "0", "-3");
    row("rounding carries", 9.996, "0.00", "10.00");
    row("a rounded zero has no sign", -0.001, "0.00", "0.00");
    row("evaluation percent", 50.0 / 90.0 * 100.0, "##0.0", "55.6");
    row("evaluation full", 100.0, "##0.0", "100.0");
    row("evaluation none", 0.0, "##0.0", "0.0");
    row("thousands", 1234567, "#,##0", "1,234,567");
    row("under a thousand", 999, "#,##0", "999");
    row("thousands with decimals", 1234.5, "#,##0.00", "1,234.50");
    row("thousands beyond the places", 1234567890.0, "#,##0", "1,234,567,890");
    row("hash decimals drop zeros", 2.5, "0.##", "2.5");
    row("point places only", 12.345, ".00", "12.35");
    row("divide by a thousand", 1234567, "#,##0,", "1,235");
    row("percent", 0.5, "0%", "50%");
    row("literal text around", 5, "\"Row \"000\"!\"", "Row 005!");
    row("negative section", -5, "0;(0)", "(5)");
    row("zero section", 0, "0;(0);\"none\"", "none");
    row("empty negative section falls back", -5, "0;", "-5");
    row("number text", text("12"), "000", "012");
    row("decimal text", text("2.5"), "0.00", "2.50");
    row("other text unchanged", text("abc"), "000", "abc");
    row("plain text of a fraction", 0.5, "", "0.5");
    row("plain text of a whole number", 15.0, "", "15");
    row("exponent from 15 digits", 1e15, "", "1E+15");
    // Dates and numbers cross over through the serial number.
    row("a date as its serial", QDate(2000, 1, 1), "0", "36526");
    row("a serial as a date", 36526.5, "mm/dd/yyyy hh:mm", "01/01/2000 12:00");
    row("a date text", text("2004-01-31"), "dddddd", "Saturday, January 31, 2004");
    row("a literal date text", text("12/8/26 02:30 AM"), "yyyy-mm-dd hh:mm", "2026-12-08 02:30");
}

void tst_VbFormat::formatNumber()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vb::format(value, pattern), expected);
}

void tst_VbFormat::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const auto row = [](const char* text, double expected) {
        QTest::newRow(text) << QString::fromLatin1(text) << expected;
    };
    row("", 0);
    row("12abc", 12);
    row("abc", 0);
    row("  42", 42);
    row("\t7", 7);
    row("+30", 30);
    row("-30", -30);
    row("1.5", 1.5);
    row(".5", 0.5);
    row("-.5", -0.5);
    row("1.2.3", 1.2);
    row("1,000", 1);
    row("1 2 3", 123);
    row("- 5", -5);
    row("--5", 0);
    row("1e3", 1000);
    row("2.5D-1", 0.25);
    row("1e", 1);
    row("7e+x", 7);
    row("288", 288);
}

void tst_VbFormat::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(vb::val(text), expected);
}

void tst_VbFormat::str_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("count") << QVariant(5) << " 5";
    QTest::newRow("zero") << QVariant(0) << " 0";
    QTest::newRow("negative") << QVariant(-5) << "-5";
    QTest::newRow("large whole") << QVariant(qint64(123456789012345)) << " 123456789012345";
    QTest::newRow("fraction") << QVariant(1.5) << " 1.5";
    QTest::newRow("whole double") << QVariant(65.0) << " 65";
    QTest::newRow("no zero before the point") << QVariant(0.5) << " .5";
    QTest::newRow("negative fraction") << QVariant(-0.5) << "-.5";
    QTest::newRow("exponent") << QVariant(1e15) << " 1E+15";
    QTest::newRow("small exponent") << QVariant(0.00001) << " 1E-05";
    QTest::newRow("smallest fixed") << QVariant(0.0001) << " .0001";
    QTest::newRow("15 digits") << QVariant(0.1 + 0.2) << " .3";
}

void tst_VbFormat::str()
{
    QFETCH(QVariant, number);
    QFETCH(QString, expected);
    if (number.typeId() == QMetaType::Double)
        QCOMPARE(vb::str(number.toDouble()), expected);
    else
        QCOMPARE(vb::str(number.toLongLong()), expected);
}

void tst_VbFormat::sqlFunctions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char* expression, QVariant expected) {
        QTest::newRow(expression) << QString::fromLatin1(expression) << expected;
    };
    row("vb_format('2004-01-31 14:05:00', 'hh:mmAm/Pm')", text("02:05PM"));
    row("vb_format('2004-01-04', 'ww')", text("2"));
    row("vb_format(7, '00000000')", text("00000007"));
    row("vb_format(50.0 / 90 * 100, '##0.0')", text("55.6"));
    row("vb_format('12', '000')", text("012"));
    row("vb_format(NULL, '000')", QVariant());
    row("vb_format(1, NULL)", QVariant());
    row("vb_val('12abc')", 12.0);
    row("vb_val('')", 0.0);
    row("vb_val(5)", 5.0);
    row("vb_val(NULL)", QVariant());
    row("vb_str(5)", text(" 5"));
    row("vb_str(-1.5)", text("-1.5"));
    row("vb_str('+30')", text(" 30"));
    row("vb_str(NULL)", QVariant());
}

void tst_VbFormat::sqlFunctions()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    const QVariant actual = m_db->scalar(QStringLiteral("SELECT ") + expression);
    QCOMPARE(actual.isNull(), expected.isNull());
    if (!expected.isNull()) {
        QCOMPARE(actual.typeId(), expected.typeId());
        QCOMPARE(actual, expected);
    }
}

QTEST_GUILESS_MAIN(tst_VbFormat)
#include "tst_VbFormat.moc"
