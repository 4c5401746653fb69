// The planner's pure rules: the overlap layout of a day's labels, the label
// Tag, the day grid's captions and rounding, and the status-bar texts.
#include "planner/EventLayout.h"

#include <QTest>

using namespace zarno::planner;

namespace {

// "108-120 120-132": one span per label, in query order.
std::vector<LabelSpan> spans(const QString& text)
{
    std::vector<LabelSpan> out;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList rows = item.split(u'-');
        out.push_back({rows[0].toInt(), rows[1].toInt()});
    }
    return out;
}

// "120/1500 1620/1500": left and width of each label, in query order.
QString describe(const std::vector<LabelPlace>& places)
{
    QStringList out;
    for (const LabelPlace& p : places)
        out << QStringLiteral("%1/%2").arg(p.left).arg(p.width);
    return out.join(u' ');
}

} // namespace

class TestEventLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overlapLayout_data();
    void overlapLayout();
    void tagRoundTrip_data();
    void tagRoundTrip();
    void tagFieldsByPosition();
    void captions_data();
    void captions();
    void everyCaptionReadsBack();
    void nearestRow_data();
    void nearestRow();
    void hints_data();
    void hints();
};

// W = 3000 twips throughout; columns start at 120.
void TestEventLayout::overlapLayout_data()
{
    QTest::addColumn<QString>("spans");
    QTest::addColumn<QString>("places");

    QTest::newRow("no labels") << ""
                               << "";
    QTest::newRow("single event spans the width") << "108-120"
                                                  << "120/3000";
    QTest::newRow("touching events do not overlap") << "108-120 120-132"
                                                    << "120/3000 120/3000";
    QTest::newRow("chain of neighbours is one cluster") << "100-110 105-120 115-130"
                                                        << "120/1000 1120/1000 2120/1000";
    QTest::newRow("A 9-12, B 9:30-10, C 11-11:30") << "108-144 114-120 132-138"
                                                   << "120/1000 1120/1000 2120/1000";
    QTest::newRow("query order does not decide the columns") << "132-138 108-144 114-120"
                                                             << "2120/1000 120/1000 1120/1000";
    QTest::newRow("equal spans keep query order") << "108-120 108-120"
                                                  << "120/1500 1620/1500";
    QTest::newRow("same start: the shorter first") << "108-132 108-120"
                                                   << "1620/1500 120/1500";
    QTest::newRow("zero-height event inside another takes a column") << "108-144 120-120"
                                                                     << "120/1500 1620/1500";
    QTest::newRow("zero-height event touching the next one") << "120-120 120-132"
                                                             << "120/3000 120/3000";
    QTest::newRow("clusters apart keep their own widths") << "108-120 110-115 130-140"
                                                          << "120/1500 1620/1500 120/3000";

    QStringList thirty;
    QStringList columns;
    for (int p = 0; p < 30; ++p) {
        thirty << QStringLiteral("%1-200").arg(100 + p);
        columns << QStringLiteral("%1/100").arg(120 + p * 100);
    }
    QTest::newRow("30 overlapping events get W/30") << thirty.join(u' ') << columns.join(u' ');
}

void TestEventLayout::overlapLayout()
{
    QFETCH(QString, spans);
    QFETCH(QString, places);
    QCOMPARE(describe(zarno::planner::overlapLayout(::spans(spans), 3000)), places);
}

void TestEventLayout::tagRoundTrip_data()
{
    QTest::addColumn<TagFields>("fields");
    QTest::addColumn<QString>("tag");

    QTest::newRow("ordinary") << TagFields{12, 345, 96, 108, 7} << "000000120000034509610800000007";
    QTest::newRow("no task") << TagFields{1, 2, 0, 0, 0} << "000000010000000200000000000000";
    QTest::newRow("widest values")
        << TagFields{99999999, 99999999, 288, 288, 99999999} << "999999999999999928828899999999";
}

void TestEventLayout::tagRoundTrip()
{
    QFETCH(TagFields, fields);
    QFETCH(QString, tag);
    QCOMPARE(eventTag(fields), tag);
    QCOMPARE(tag.size(), 30);
    QCOMPARE(parseTag(tag), fields);
}

void TestEventLayout::tagFieldsByPosition()
{
    // Readers take fields by position; what does not read as a number is 0.
    QCOMPARE(parseTag(QString()), TagFields{});
    QCOMPARE(parseTag(QStringLiteral("0000001x000000020961")), (TagFields{1, 2, 96, 1, 0}));
}

void TestEventLayout::captions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");

    QTest::newRow("midnight") << 0 << "12:00AM";
    QTest::newRow("one o'clock") << 12 << "01:00AM";
    QTest::newRow("noon") << 144 << "12:00PM";
    QTest::newRow("last five minutes") << 287 << "11:55PM";
    QTest::newRow("end of the day") << 288 << "11:59PM";
}

void TestEventLayout::captions()
{
    QFETCH(int, row);
    QFETCH(QString, caption);
    QCOMPARE(rowCaption(row), caption);
}

void TestEventLayout::everyCaptionReadsBack()
{
    for (int row = 0; row < kLastRow; ++row)
        QCOMPARE(captionTime(rowCaption(row)), QTime(0, 0).addSecs(row * 300));
    QCOMPARE(captionTime(rowCaption(kLastRow)), QTime(23, 59));
    QVERIFY(!captionTime(QStringLiteral("13:00PM")).isValid());
    QVERIFY(!captionTime(QStringLiteral("noon")).isValid());
}

void TestEventLayout::nearestRow_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("row");

    QTest::newRow("00:00") << QTime(0, 0) << 0;
    QTest::newRow("00:02 goes to the earlier row") << QTime(0, 2) << 0;
    QTest::newRow("10:03 goes to the later row") << QTime(10, 3) << 121;
    QTest::newRow("seconds are dropped") << QTime(10, 2, 59) << 120;
    QTest::newRow("23:55") << QTime(23, 55) << 287;
    QTest::newRow("23:58 is the last row") << QTime(23, 58) << 288;
    QTest::newRow("23:59") << QTime(23, 59) << 288;
    QTest::newRow("no time yet") << QTime() << 0;
}

void TestEventLayout::nearestRow()
{
    QFETCH(QTime, time);
    QFETCH(int, row);
    QCOMPARE(zarno::planner::nearestRow(time), row);
}

void TestEventLayout::hints_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("hint");

    QTest::newRow("one row") << 1 << " 5 minutes selected";
    QTest::newRow("11 rows: minutes") << 11 << " 55 minutes selected";
    QTest::newRow("12 rows: whole hours") << 12 << " 1 hours selected";
    QTest::newRow("13 rows: hours and minutes") << 13 << " 1 hours and  5 minutes selected";
    QTest::newRow("whole day") << 289 << " 24 hours and  5 minutes selected";
}

void TestEventLayout::hints()
{
    QFETCH(int, rows);
    QFETCH(QString, hint);
    QCOMPARE(selectionHint(rows), hint);
}

QTEST_MAIN(TestEventLayout)
#include "tst_EventLayout.moc"
