#include "platform/Database.h"
#include "platform/LikePattern.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zarno;

class tst_LikePattern : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void match_data();
    void match();
    void boundSearchThroughSql();
    void longTextsStayLinear();
};

void tst_LikePattern::match_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    const auto row = [](const char* name, const char* pattern, const char* text, bool matches) {
        QTest::newRow(name) << QString::fromUtf8(pattern) << QString::fromUtf8(text) << matches;
    };
    row("fragment", "*Team*", "Weekly team review", true);
    row("fragment missing", "*Team*", "Weekly review", false);
    row("whole text only", "Team", "Team review", false);
    row("empty pattern, empty text", "", "", true);
    row("empty pattern, some text", "", "x", false);
    row("star alone", "*", "", true);
    row("question one", "T?am", "Team", true);
    row("question needs one", "T?am", "Tam", false);
    row("hash is a digit", "Room #", "Room 4", true);
    row("hash refuses a letter", "Room #", "Room A", false);
    row("set", "[bc]at", "Cat", true);
    row("set refuses", "[bc]at", "rat", false);
    row("range", "[a-c]at", "bat", true);
    row("negated set", "[!bc]at", "rat", true);
    row("negated set refuses", "[!bc]at", "bat", false);
    row("star in a set is plain", "*[*]*", "a*b", true);
    row("star in a set refuses", "*[*]*", "ab", false);
    row("percent is plain", "*%*", "50% off", true);
    row("percent refuses", "*%*", "fifty off", false);
    row("underscore is plain", "*_*", "a_b", true);
    row("underscore refuses", "*_*", "ab", false);
    row("apostrophe", "*today's*", "Today's shopping", true);
    row("open bracket is plain", "*[ab*", "x [ab y", true);
    row("open bracket refuses", "*[ab*", "x ab y", false);
    row("empty set is nothing", "a[]b", "ab", true);
    row("case beyond ascii", "*ÄRGER*", "kein ärger", true);
    row("stars backtrack", "*a*b*c", "xaxbxbxc", true);
    row("stars backtrack refuse", "*a*b*c", "xaxbxbx", false);
}

void tst_LikePattern::match()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(likePatternMatch(pattern, text), matches);
}

void tst_LikePattern::boundSearchThroughSql()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    db::OpenOptions options;
    options.create = true;
    auto db =
        db::Database::open(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"), options);
    db->exec(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, s TEXT)"));
    const QStringList texts{QStringLiteral("Team review"), QStringLiteral("50% done"),
                            QStringLiteral("x' OR 1=1 --"), QString()};
    for (const QString& text : texts) {
        auto insert = db->prepare(QStringLiteral("INSERT INTO t(s) VALUES(:s)"));
        insert.bind(QStringLiteral(":s"), text.isNull() ? QVariant() : QVariant(text));
        insert.execute();
    }
    const auto ids = [&](const QString& pattern) {
        auto select =
            db->prepare(QStringLiteral("SELECT id FROM t WHERE vb_like(s, :p) ORDER BY id"));
        select.bind(QStringLiteral(":p"), pattern);
        QList<qint64> found;
        while (select.next())
            found << select.value(0).toLongLong();
        return found;
    };
    QCOMPARE(ids(QStringLiteral("*team*")), QList<qint64>{1});
    QCOMPARE(ids(QStringLiteral("*%*")), QList<qint64>{2});
    QCOMPARE(ids(QStringLiteral("*' OR 1=1*")), QList<qint64>{3});
    QCOMPARE(ids(QStringLiteral("*")), (QList<qint64>{1, 2, 3}));
    QCOMPARE(db->scalar(QStringLiteral("SELECT vb_like(NULL, '*')")), QVariant());
}

void tst_LikePattern::longTextsStayLinear()
{
    // A pattern of many stars over a long text that almost matches must not
    // backtrack exponentially: this returns at once or never.
    const QString text(20000, QLatin1Char('a'));
    QVERIFY(!likePatternMatch(QStringLiteral("*a*a*a*a*a*a*a*a*b"), text));
}

QTEST_GUILESS_MAIN(tst_LikePattern)
#include "tst_LikePattern.moc"
