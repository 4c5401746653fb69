#include "contacts/ContactRules.h"

#include <QTest>
#include <QUrlQuery>

using namespace zarno::contacts;

class tst_ContactRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayTexts_data()
    {
        QTest::addColumn<QVariant>("daycount");
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << QVariant(QStringLiteral("Never contacted")) << "Never contacted";
        QTest::newRow("today") << QVariant(qint64(0)) << "Today";
        QTest::newRow("yesterday") << QVariant(qint64(1)) << "Yesterday";
        QTest::newRow("12 days") << QVariant(qint64(12)) << "12 days ago";
        QTest::newRow("tomorrow") << QVariant(qint64(-1)) << "Tomorrow";
        QTest::newRow("5 ahead") << QVariant(qint64(-5)) << "5 days from now";
        QTest::newRow("7 ahead") << QVariant(qint64(-7)) << "7 days from now";
        QTest::newRow("other text") << QVariant(QStringLiteral("soon")) << "";
        QTest::newRow("null") << QVariant() << "";
    }
    void dayTexts()
    {
        QFETCH(QVariant, daycount);
        QFETCH(QString, text);
        QCOMPARE(dayText(daycount), text);
    }

    void companyNamesStandAboveTheName()
    {
        QCOMPARE(listNameText(QStringLiteral("Ann"), QStringLiteral("Acme"), false),
                 QStringLiteral("Ann"));
        QCOMPARE(listNameText(QStringLiteral("Ann"), QStringLiteral("Acme"), true),
                 QStringLiteral("Acme\r     Ann"));
    }

    void dialNumberKeepsTheDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("digits");
        QTest::newRow("brackets, blank and dash") << "(020) 7946-0000"
                                                  << "02079460000";
        QTest::newRow("leading plus") << "+44 20 7946"
                                      << "44207946";
        QTest::newRow("letters") << "1-800-FLOWERS 2"
                                 << "18002";
        QTest::newRow("no digits") << "n/a"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("non-ASCII digits dropped") << QString::fromUtf8("١٢3") << "3";
    }
    void dialNumberKeepsTheDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, digits);
        QCOMPARE(MakeDialNumber(typed), digits);
    }

    void dialRefusalReasons_data()
    {
        QTest::addColumn<long>("result");
        QTest::addColumn<QString>("reason");
        QTest::newRow("-2") << kDialNoDialer
                            << "No dialing application is availabe or could not be started.";
        QTest::newRow("-3") << kDialQueueFull << "The dialing queue is full.";
        QTest::newRow("-4") << kDialInvalidNumber << "Invalid phone number.";
        QTest::newRow("other") << -7L << "Unknown error.";
    }
    void dialRefusalReasons()
    {
        QFETCH(long, result);
        QFETCH(QString, reason);
        QCOMPARE(dialErrorText(result), QStringLiteral("Error while dialing number: ") + reason);
    }

    void noteTextsEndWithTheTime()
    {
        QCOMPARE(phoneCallNote(QStringLiteral("(020) 7946-0000"), QTime(14, 5)),
                 QStringLiteral("Phone call placed to:\r\n(020) 7946-0000\r\nat 02:05PM"));
        QCOMPARE(phoneCallNote(QString(), QTime(0, 30)),
                 QStringLiteral("Phone call placed to:\r\n\r\nat 12:30AM"));
        QCOMPARE(emailNote(QStringLiteral(" ann@example.org "), QTime(9, 7)),
                 QStringLiteral("Email send to:\r\n ann@example.org \r\nat 09:07AM"));
    }

    void mailtoKeepsTheWholeTextInTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "ann@example.org";
        QTest::newRow("surrounding blanks") << " ann@example.org ";
        QTest::newRow("query and headers") << "ann@example.org?cc=eve@example.org&body=hi";
        QTest::newRow("attachment") << "a@b.org?attach=/etc/passwd";
        QTest::newRow("line break") << "a@b.org\r\nBcc: eve@example.org";
        QTest::newRow("hash and percent") << "a#b%41@c.org";
        QTest::newRow("plus") << "ann+tag@example.org";
    }
    void mailtoKeepsTheWholeTextInTheAddress()
    {
        QFETCH(QString, address);
        const QUrl url = mailtoUrl(address);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        QCOMPARE(url.path(QUrl::FullyDecoded), address);
        const QByteArray encoded = url.toEncoded();
        for (char c : {'?', '&', '\r', '\n', '#', ' '})
            QVERIFY2(!encoded.contains(c), encoded.constData());
    }

    void telAddressIsTheDigits()
    {
        QCOMPARE(telUrl(QStringLiteral("02079460000")).toString(),
                 QStringLiteral("tel:02079460000"));
    }
};

QTEST_GUILESS_MAIN(tst_ContactRules)
#include "tst_ContactRules.moc"
