#include "shell/MainRules.h"

#include <QTest>

using namespace zarno::shell;

class TestMainRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void caption_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("hoursMinutes");
        QTest::newRow("just started") << qint64(0) << "0 hours 0 minutes";
        QTest::newRow("half a minute rounds up") << qint64(30000) << "0 hours 1 minutes";
        QTest::newRow("hours cut, minutes rounded") << qint64(3599999) << "0 hours 60 minutes";
        QTest::newRow("one hour") << qint64(3600000) << "1 hours 0 minutes";
        QTest::newRow("last 32-bit millisecond") << qint64(2147483647) << "596 hours 31 minutes";
        QTest::newRow("past 2^31 stays positive") << qint64(2147483648) << "596 hours 31 minutes";
        QTest::newRow("past 2^32") << qint64(4294967296) << "1193 hours 3 minutes";
        QTest::newRow("a year") << qint64(365) * 24 * 3600 * 1000 << "8760 hours 0 minutes";
    }
    void caption()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, hoursMinutes);
        QCOMPARE(uptimeCaption(ms),
                 QStringLiteral("Quorvane NVX (%1 since Windows startup)").arg(hoursMinutes));
    }

    void sizeRule_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("window2");
        QTest::addColumn<QSize>("current");
        QTest::addColumn<bool>("restoreNormal");
        QTest::addColumn<QSize>("expected"); // invalid = left alone

        const QSize none;
        QTest::newRow("one column snaps back") << false << false << false << false << false
                                               << QSize(9000, 9000) << false << QSize(6810, 3495);
        QTest::newRow("maximized returns to normal size")
            << true << false << false << false << false << QSize(15360, 10800) << true
            << QSize(6810, 3495);
        QTest::newRow("stretched is work-area high")
            << false << false << false << true << false << QSize(6810, 3495) << false
            << QSize(6810, 10800);
        QTest::newRow("two windows is wide") << false << false << false << false << true
                                             << QSize(6810, 3495) << false << QSize(11700, 3495);
        QTest::newRow("stretched two windows") << false << false << false << true << true
                                               << QSize(6810, 3495) << false << QSize(11700, 10800);
        QTest::newRow("minimized is left alone")
            << false << true << false << true << true << QSize(2000, 500) << false << none;
        QTest::newRow("panel keeps a tall height")
            << false << false << true << false << false << QSize(7000, 8000) << false
            << QSize(11700, 8000);
        QTest::newRow("panel below 6500 snaps to 6500")
            << false << false << true << false << false << QSize(11700, 4000) << false
            << QSize(11700, 6500);
        QTest::newRow("panel maximized takes the work area")
            << true << false << true << false << false << QSize(15360, 11520) << true
            << QSize(11700, 10800);
        QTest::newRow("panel minimized")
            << false << true << true << false << false << QSize(100, 100) << false << none;
    }
    void sizeRule()
    {
        QFETCH(bool, maximized);
        QFETCH(bool, minimized);
        QFETCH(bool, panel);
        QFETCH(bool, stretch);
        QFETCH(bool, window2);
        QFETCH(QSize, current);
        QFETCH(bool, restoreNormal);
        QFETCH(QSize, expected);
        FrameSizeInput in;
        in.maximized = maximized;
        in.minimized = minimized;
        in.panelCase = panel;
        in.stretch = stretch;
        in.window2 = window2;
        in.currentTwips = current;
        in.workAreaHeightTwips = 10800;
        const FrameSizeResult out = frameSizeRule(in);
        QCOMPARE(out.restoreNormal, restoreNormal);
        QCOMPARE(out.sizeTwips.has_value(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(*out.sizeTwips, expected);
    }
};

QTEST_GUILESS_MAIN(TestMainRules)
#include "tst_MainRules.moc"
