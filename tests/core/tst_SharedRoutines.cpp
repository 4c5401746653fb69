#include "core/MainFrame.h"
#include "core/SharedRoutines.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Scrambler.h"
#include "platform/Shell.h"
#include "platform/Toolbar.h"
#include "platform/WindowRegistry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

using namespace zarno;
using zarno::dialogs::Seam;

namespace {

const QString TmpMailMessage = QStringLiteral(
    "Error creating temporary mail directory!\rA folder named TmpMail needs to exist "
    "in the applications folder to view mail attachments");

// A loaded window that notes in a shared list when its close handler runs.
class RecordingWindow : public QWidget {
public:
    RecordingWindow(const QString& name, QStringList* closed) : m_closed(closed)
    {
        setObjectName(name);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_closed->append(objectName());
        QWidget::closeEvent(event);
    }

private:
    QStringList* m_closed;
};

class FakeMainFrame : public core::MainFrame {
public:
    explicit FakeMainFrame(QStringList* closed)
        : m_window(std::make_unique<RecordingWindow>(QStringLiteral("Main"), closed))
    {
        setInstance(this);
    }
    ~FakeMainFrame() override { setInstance(nullptr); }

    QWidget* widget() override { return m_window.get(); }
    QRect frameRectTwips() const override { return {QPoint(0, 0), sizeTwips}; }
    void setFrameSizeTwips(int width, int height) override { sizeTwips = QSize(width, height); }
    void setFrameTopLeftTwips(int, int) override {}
    void setTopmost(bool) override {}
    void hidePanels() override { ++panelsHidden; }
    bool panelsVisible() const override { return false; }
    QMdiArea* mdiArea() const override { return nullptr; }
    zarno::Toolbar* toolbar() const override { return nullptr; }
    void setStatusBarEnabled(bool) override {}
    void handleLinkRequest(const QString&) override {}
    void disableUnavailable() override {}
    void setPanelHeightsTwips(int) override {}
    void setStatusMessage(const QString&) override {}

    QSize sizeTwips;
    int panelsHidden = 0;

private:
    std::unique_ptr<RecordingWindow> m_window;
};

int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QPixmap solid(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

// "tft" as enabled flags, and the real widgets' flags in the same form.
void applyFlags(Toolbar& toolbar, int menuButton, const QString& flags)
{
    for (int i = 0; i < flags.size(); ++i) {
        const bool on = flags.at(i) == QLatin1Char('t');
        if (menuButton == 0)
            toolbar.button(i + 1)->setEnabled(on);
        else
            toolbar.menu(menuButton)->actions().at(i)->setEnabled(on);
    }
}

QString flagsOf(const Toolbar& toolbar, int menuButton)
{
    QString flags;
    if (menuButton == 0) {
        for (int i = 1; i <= toolbar.buttonCount(); ++i)
            flags += toolbar.button(i)->isEnabled() ? QLatin1Char('t') : QLatin1Char('f');
    } else {
        for (const QAction* entry : toolbar.menu(menuButton)->actions())
            flags += entry->isEnabled() ? QLatin1Char('t') : QLatin1Char('f');
    }
    return flags;
}

// Eight buttons; the first one's menu holds twelve entries with a separator
// at 7, as the main toolbar's first menu does.
void fillToolbar(Toolbar& toolbar)
{
    for (int b = 1; b <= 8; ++b)
        toolbar.addButton(QStringLiteral("Button%1").arg(b), QStringLiteral("B%1").arg(b), b);
    for (int e = 1; e <= 12; ++e)
        toolbar.addMenuEntry(1, e == 7 ? QStringLiteral("-") : QStringLiteral("Entry %1").arg(e),
                             QStringLiteral("Entry%1").arg(e));
}

// A list grid without a header row: column 1 holds the record keys
// 1000 + row, column 3 other numbers that must never match.
void fillGrid(FlexGrid& grid, int rows)
{
    grid.setCols(4);
    grid.setRows(rows);
    for (int r = 0; r < rows; ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 1, QString::number(1000 + r));
        grid.setTextMatrix(r, 2, QStringLiteral("Item %1").arg(r));
        grid.setTextMatrix(r, 3, QString::number(5000 + r));
    }
}

int visibleRows(const FlexGrid& grid)
{
    return grid.viewport()->height() / grid.rowHeight(0);
}

} // namespace

class TestSharedRoutines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void showErrorBox_data();
    void showErrorBox();

    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scrambleRefusesTextLongerThanKey();
    void scrambleKeyCharacterBecomesZero();
    void scrambleTakesKeyFromSetting();

    void toolbarState_data();
    void toolbarState();
    void toolbarMenuOfMissingButton();
    void toolbarParseReportsBadPair_data();
    void toolbarParseReportsBadPair();

    void selectGridRow_data();
    void selectGridRow();
    void selectGridRowFirstMatchWins();
    void selectGridRowSkipsFixedRows();
    void selectGridRowOnEmptyGrid();

    void closeAllWindowsLeavesMain();
    void formIsLoaded_data();
    void formIsLoaded();

    void timeToRow_data();
    void timeToRow();

    void shellDeleteFile_data();
    void shellDeleteFile();
    void shellDeleteFileToTrash();

    void fileIcon_data();
    void fileIcon();
    void fileIconsSharedByKind();

    void fileNameFromPath_data();
    void fileNameFromPath();

    void tmpMailFolderCreatedPrivate();
    void tmpMailFolderExistingIsLeft();
    void tmpMailFolderBlockedByFile();
};

void TestSharedRoutines::initTestCase()
{
    qunsetenv("ZARNO_SCRAMBLE_KEY");
}

void TestSharedRoutines::cleanup()
{
    const QList<QWidget*> left = WindowRegistry::instance().windows();
    qDeleteAll(left);
    qunsetenv("ZARNO_SCRAMBLE_KEY");
}

void TestSharedRoutines::showErrorBox_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("positive number has a blank") << qint64(5) << "File not found"
                                                 << "Error reading user file!"
                                                 << "Error reading user file!\r 5\rFile not found";
    QTest::newRow("zero has a blank") << qint64(0) << "d"
                                      << "m"
                                      << "m\r 0\rd";
    QTest::newRow("negative number has none")
        << qint64(-2147467259) << "Unspecified error"
        << "Error opening database!"
        << "Error opening database!\r-2147467259\rUnspecified error";
    QTest::newRow("empty texts keep their lines") << qint64(7) << ""
                                                  << ""
                                                  << "\r 7\r";
}

void TestSharedRoutines::showErrorBox()
{
    QFETCH(qint64, number);
    QFETCH(QString, description);
    QFETCH(QString, message);
    QFETCH(QString, prompt);

    QCOMPARE(core::errorText(number, description, message), prompt);

    Seam seam;
    core::SubShowError(number, description, message);
    QCOMPARE(seam.shown().size(), 1);
    const dialogs::Shown& box = seam.shown().first();
    QCOMPARE(box.prompt, prompt);
    QCOMPARE(box.style, int(dialogs::vbCritical)); // critical icon, OK only
    QCOMPARE(box.title, QStringLiteral("Error"));
}

void TestSharedRoutines::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("one character") << QStringLiteral("a");
    QTest::newRow("twenty characters") << QStringLiteral("Tr0ub4dor&3xyzQWERTY");
    QTest::newRow("beyond Latin-1") << QStringLiteral("пароль€");
    QTest::newRow("the key itself") << QStringLiteral("bt4m7qc2fn61y83pj#(&");
}

void TestSharedRoutines::scrambleRoundTrip()
{
    QFETCH(QString, text);

    const std::optional<QString> scrambled = core::ScrambleText(text);
    QVERIFY(scrambled);
    QCOMPARE(scrambled->size(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        QVERIFY2(scrambled->at(i) != text.at(i), qPrintable(QStringLiteral("unit %1").arg(i)));
    QCOMPARE(core::ScrambleText(*scrambled), std::optional<QString>(text));

    // What the database keeps must give the same scrambled text back.
    const QByteArray blob = scrambledToBlob(*scrambled);
    QCOMPARE(blob.size(), scrambled->size() * 2);
    QCOMPARE(scrambledFromBlob(blob), *scrambled);
    QCOMPARE(core::ScrambleText(scrambledFromBlob(blob)), std::optional<QString>(text));
}

void TestSharedRoutines::scrambleRefusesTextLongerThanKey()
{
    QVERIFY(!core::ScrambleText(QString(21, QLatin1Char('a'))));
    QVERIFY(!core::ScrambleText(QString(40, QLatin1Char('a'))));
    QVERIFY(core::ScrambleText(QString(20, QLatin1Char('a'))));
}

void TestSharedRoutines::scrambleKeyCharacterBecomesZero()
{
    // 'x' ^ 'b' = 0x1a; the second character equals the key's 't'.
    const std::optional<QString> scrambled = core::ScrambleText(QStringLiteral("xtz"));
    QVERIFY(scrambled);
    const QString expected = QString(QChar(0x1a)) + QChar(0) + QChar(u'z' ^ u'4');
    QCOMPARE(*scrambled, expected);

    const QByteArray blob = scrambledToBlob(*scrambled);
    QCOMPARE(blob, QByteArray("\x1a\x00\x00\x00\x4e\x00", 6));
    QCOMPARE(scrambledFromBlob(blob), expected);
    QCOMPARE(core::ScrambleText(scrambledFromBlob(blob)),
             std::optional<QString>(QStringLiteral("xtz")));
}

void TestSharedRoutines::scrambleTakesKeyFromSetting()
{
    qputenv("ZARNO_SCRAMBLE_KEY", "ABCD");
    QCOMPARE(core::ScrambleText(QStringLiteral("AC")),
             std::optional<QString>(QString(QChar(0)) + QChar(u'C' ^ u'B')));
    QVERIFY(!core::ScrambleText(QStringLiteral("ABCDE")));
}

void TestSharedRoutines::toolbarState_data()
{
    QTest::addColumn<int>("menuButton");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("after");

    QTest::newRow("1t enables button 1") << 0 << 0 << "ffffffff"
                                         << "1t" << true << "tfffffff";
    QTest::newRow("2f disables button 2") << 0 << 0 << "tttttttt"
                                          << "2f" << true << "tftttttt";
    QTest::newRow("upper-case T enables") << 0 << 0 << "ffffffff"
                                          << "3T" << true << "fftfffff";
    QTest::newRow("any other letter disables") << 0 << 0 << "tttttttt"
                                               << "4x5F" << true << "tttffttt";
    QTest::newRow("all eight off") << 0 << 0 << "tftftftf"
                                   << "1f2f3f4f5f6f7f8f" << true << "ffffffff";
    QTest::newRow("2 to 8 on, 1 keeps its state") << 0 << 0 << "ffffffff"
                                                  << "2t3t4t5t6t7t8t" << true << "fttttttt";
    QTest::newRow("lone trailing digit disables") << 0 << 0 << "tttttttt"
                                                  << "1f3" << true << "ftfttttt";
    QTest::newRow("empty string changes nothing") << 0 << 0 << "tftftftf"
                                                  << "" << true << "tftftftf";
    QTest::newRow("non-digit stops, earlier pairs applied") << 0 << 0 << "ffffffff"
                                                            << "1t2tXt4t" << false << "ttffffff";
    QTest::newRow("missing button stops, earlier pairs applied") << 0 << 0 << "ffffffff"
                                                                 << "1t9t2t" << false << "tfffffff";
    QTest::newRow("digit 0 without offset is no button") << 0 << 0 << "ffffffff"
                                                         << "0t1t" << false << "ffffffff";
    QTest::newRow("offset shifts buttons") << 0 << 2 << "ffffffff"
                                           << "1t2t" << true << "ffttffff";

    QTest::newRow("menu: 6t") << 1 << 0 << "ffffffffffff"
                              << "6t" << true << "ffffftffffff";
    QTest::newRow("menu: 0t1t at offset 10 reaches 10 and 11") << 1 << 10 << "ffffffffffff"
                                                               << "0t1t" << true << "fffffffffttf";
    QTest::newRow("menu: separator counts as an entry") << 1 << 0 << "tttttttttttt"
                                                        << "8f" << true << "tttttttftttt";
    QTest::newRow("menu: past the last entry stops") << 1 << 10 << "ffffffffffff"
                                                     << "0t1t2t3t" << false << "fffffffffttt";
}

void TestSharedRoutines::toolbarState()
{
    QFETCH(int, menuButton);
    QFETCH(int, offset);
    QFETCH(QString, before);
    QFETCH(QString, state);
    QFETCH(bool, ok);
    QFETCH(QString, after);

    Toolbar toolbar;
    fillToolbar(toolbar);
    // The other side (buttons or the menu) must not be touched.
    const int otherSide = menuButton == 0 ? 1 : 0;
    applyFlags(toolbar, otherSide, QString(otherSide ? 12 : 8, QLatin1Char('t')));
    applyFlags(toolbar, menuButton, before);

    QCOMPARE(core::SubSetToolbarButtons(toolbar, state, menuButton, offset), ok);
    QCOMPARE(flagsOf(toolbar, menuButton), after);
    QCOMPARE(flagsOf(toolbar, otherSide), QString(otherSide ? 12 : 8, QLatin1Char('t')));
}

void TestSharedRoutines::toolbarMenuOfMissingButton()
{
    Toolbar toolbar;
    fillToolbar(toolbar);
    QVERIFY(!core::SubSetToolbarButtons(toolbar, QStringLiteral("1f"), 9, 0));
    QCOMPARE(flagsOf(toolbar, 0), QStringLiteral("tttttttt"));
    QCOMPARE(flagsOf(toolbar, 1), QStringLiteral("tttttttttttt"));
}

void TestSharedRoutines::toolbarParseReportsBadPair_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("applied");

    QTest::newRow("letter first") << "t1" << 1 << 0;
    QTest::newRow("letter in the third pair") << "1t2fYt" << 5 << 2;
    QTest::newRow("blank as digit") << "1t t" << 3 << 1;
    QTest::newRow("digit outside ASCII") << QStringLiteral("1t\u0663t") << 3 << 1;
}

void TestSharedRoutines::toolbarParseReportsBadPair()
{
    QFETCH(QString, state);
    QFETCH(int, position);
    QFETCH(int, applied);

    std::vector<ToolbarStateEntry> before;
    try {
        parseToolbarState(state, 0, &before);
        QFAIL("no error for a bad pair");
    } catch (const ToolbarStateError& error) {
        QCOMPARE(error.position(), position);
    }
    QCOMPARE(int(before.size()), applied);
}

void TestSharedRoutines::selectGridRow_data()
{
    QTest::addColumn<qint64>("key");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<bool>("moveToTop");
    QTest::addColumn<bool>("keepTop");
    QTest::addColumn<int>("topBefore");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("colSel");
    QTest::addColumn<int>("topAfter"); // -1: not checked

    QTest::newRow("key 0 selects row 0")
        << qint64(0) << 1 << 2 << false << false << 0 << 0 << 2 << -1;
    QTest::newRow("key 0 with last column 0")
        << qint64(0) << 0 << 0 << false << false << 0 << 0 << 3 << -1;
    QTest::newRow("found in row 5, move to top")
        << qint64(1005) << 1 << 3 << true << false << 0 << 5 << 3 << 5;
    QTest::newRow("found below the view, move to top")
        << qint64(1060) << 0 << 0 << true << false << 0 << 60 << 3 << 60;
    QTest::newRow("found above the view, move to top")
        << qint64(1010) << 0 << 0 << true << false << 50 << 10 << 3 << 10;
    QTest::newRow("keep top wins over move to top")
        << qint64(1060) << 0 << 0 << true << true << 20 << 60 << 3 << 20;
    QTest::newRow("keep top, found below the view")
        << qint64(1060) << 1 << 2 << false << true << 20 << 60 << 2 << 20;
    QTest::newRow("neither flag, found in view")
        << qint64(1023) << 0 << 0 << false << false << 20 << 23 << 3 << 20;
    QTest::newRow("neither flag, found below the view")
        << qint64(1060) << 0 << 0 << false << false << 20 << 60 << 3 << 20;
    QTest::newRow("not found makes row 0 current")
        << qint64(999999) << 1 << 3 << true << false << 0 << 0 << -1 << -1;
    QTest::newRow("value of another column is not found")
        << qint64(5030) << 1 << 3 << true << false << 0 << 0 << -1 << -1;
}

void TestSharedRoutines::selectGridRow()
{
    QFETCH(qint64, key);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    QFETCH(bool, moveToTop);
    QFETCH(bool, keepTop);
    QFETCH(int, topBefore);
    QFETCH(int, row);
    QFETCH(int, colSel);
    QFETCH(int, topAfter);

    FlexGrid grid;
    fillGrid(grid, 100);
    grid.setFixedSize(300, 10 * grid.rowHeight(0) + 2 * grid.frameWidth());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(visibleRows(grid) < 30);
    // A record selected away from the one searched for.
    grid.setRow(topBefore + 2);
    grid.setCol(2);
    grid.setTopRow(topBefore);
    QCOMPARE(grid.topRow(), topBefore);

    core::SubSelectGridRow(grid, 1, key, firstColumn, lastColumn, moveToTop, keepTop);

    QCOMPARE(grid.row(), row);
    QCOMPARE(grid.rowSel(), row);
    if (colSel >= 0) {
        QCOMPARE(grid.col(), firstColumn);
        QCOMPARE(grid.colSel(), colSel);
        // The view shows the same selection: the one row, first to last column.
        QModelIndexList selected = grid.selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), colSel - firstColumn + 1);
        for (const QModelIndex& index : selected) {
            QCOMPARE(index.row(), row);
            QVERIFY(index.column() >= firstColumn && index.column() <= colSel);
        }
        QCOMPARE(grid.currentIndex(), grid.model()->index(row, firstColumn));
    }
    if (topAfter >= 0)
        QCOMPARE(grid.topRow(), topAfter);
}

void TestSharedRoutines::selectGridRowFirstMatchWins()
{
    FlexGrid grid;
    fillGrid(grid, 10);
    grid.setTextMatrix(7, 1, QStringLiteral("1003"));
    core::SubSelectGridRow(grid, 1, 1003, 0, 0, false, false);
    QCOMPARE(grid.row(), 3);
}

void TestSharedRoutines::selectGridRowSkipsFixedRows()
{
    FlexGrid grid;
    fillGrid(grid, 10);
    grid.setFixedRows(1);
    grid.setTextMatrix(0, 1, QStringLiteral("1005"));
    core::SubSelectGridRow(grid, 1, 1005, 0, 0, false, false);
    QCOMPARE(grid.row(), 5);

    grid.setTextMatrix(5, 1, QStringLiteral("gone"));
    grid.setRow(3);
    core::SubSelectGridRow(grid, 1, 1005, 0, 0, false, false);
    QCOMPARE(grid.row(), 0);
}

void TestSharedRoutines::selectGridRowOnEmptyGrid()
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(0);
    QSignalSpy changes(&grid, &FlexGrid::selChange);
    for (const qint64 key : {qint64(0), qint64(1005)}) {
        core::SubSelectGridRow(grid, 1, key, 1, 0, true, false);
        QCOMPARE(grid.row(), -1);
        QCOMPARE(grid.rows(), 0);
    }
    QCOMPARE(changes.count(), 0);
}

void TestSharedRoutines::closeAllWindowsLeavesMain()
{
    QStringList closed;
    FakeMainFrame frame(&closed);
    auto* planner = new RecordingWindow(QStringLiteral("Planner"), &closed);
    auto* contacts = new RecordingWindow(QStringLiteral("Contacts"), &closed);
    auto* tasks = new RecordingWindow(QStringLiteral("Tasks"), &closed);
    planner->show();
    tasks->show();
    // Load order, not creation order, decides; the main window need not be
    // the first one loaded.
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add(planner);
    registry.add(frame.widget());
    registry.add(tasks);
    registry.add(contacts);
    QPointer<QWidget> gone[] = {planner, tasks, contacts};

    core::SubCloseAllWindows();

    QCOMPARE(closed, QStringList({"Contacts", "Tasks", "Planner"}));
    QCOMPARE(registry.windows(), QList<QWidget*>{frame.widget()});
    QVERIFY(core::FormIsLoaded(QStringLiteral("Main")));
    QVERIFY(!core::FormIsLoaded(QStringLiteral("Planner")));
    QCOMPARE(frame.sizeTwips, QSize(6810, 3495));
    QVERIFY(frame.panelsHidden > 0);
    for (const QPointer<QWidget>& window : gone)
        QTRY_VERIFY(window.isNull());
}

void TestSharedRoutines::formIsLoaded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("exact name") << "ContactRecP" << true;
    QTest::newRow("other case") << "contactrecp" << false;
    QTest::newRow("prefix") << "Contact" << false;
    QTest::newRow("longer") << "ContactRecPs" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSharedRoutines::formIsLoaded()
{
    QFETCH(QString, name);
    QFETCH(bool, loaded);

    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("ContactRecP"));
    WindowRegistry::instance().add(window.get());
    QCOMPARE(core::FormIsLoaded(name), loaded);

    window.reset();
    QVERIFY(!core::FormIsLoaded(name));
}

void TestSharedRoutines::timeToRow_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("row");

    QTest::newRow("midnight") << QTime(0, 0) << 0.0;
    QTest::newRow("00:05") << QTime(0, 5) << 1.0;
    QTest::newRow("09:37") << QTime(9, 37) << 115.4;
    QTest::newRow("12:02") << QTime(12, 2) << 144.4;
    QTest::newRow("seconds dropped") << QTime(12, 2, 59, 999) << 144.4;
    QTest::newRow("23:55") << QTime(23, 55) << 287.0;
    QTest::newRow("last second of the day") << QTime(23, 59, 59) << 287.8;
}

void TestSharedRoutines::timeToRow()
{
    QFETCH(QTime, time);
    QFETCH(double, row);
    QCOMPARE(core::TimeToRow(time), row);
}

void TestSharedRoutines::shellDeleteFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<long>("mode");
    QTest::addColumn<bool>("result");

    QTest::newRow("mode 0 deletes") << "doc.txt" << 0L << true;
    QTest::newRow("other mode deletes") << "doc.txt" << 2L << true;
    QTest::newRow("missing file, mode 0") << "missing.txt" << 0L << false;
    QTest::newRow("missing file, mode 1") << "missing.txt" << 1L << false;
    QTest::newRow("folder, mode 0") << "folder" << 0L << false;
    QTest::newRow("folder, mode 1") << "folder" << 1L << false;
    QTest::newRow("empty path") << "" << 0L << false;
}

void TestSharedRoutines::shellDeleteFile()
{
    QFETCH(QString, name);
    QFETCH(long, mode);
    QFETCH(bool, result);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("doc.txt"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    const QStringList entriesBefore =
        QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    QCOMPARE(core::ShellDeleteFile(path, mode), result);
    if (result) {
        QVERIFY(!QFileInfo::exists(path));
        // Deleted for good: nothing else appeared or went away.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                 entriesBefore.size() - 1);
    } else {
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 entriesBefore);
    }
}

void TestSharedRoutines::shellDeleteFileToTrash()
{
    // A home and a trash of our own, on the same disk as the file, so the
    // desktop's home trash is the one used.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString home = root.filePath(QStringLiteral("home"));
    const QString dataHome = root.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(dataHome));
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    });

    const QString path = home + QStringLiteral("/letter.txt");
    QVERIFY(writeFile(path, "dear"));
    QVERIFY(core::ShellDeleteFile(path, 1));
    QVERIFY(!QFileInfo::exists(path));
    QFile trashed(dataHome + QStringLiteral("/Trash/files/letter.txt"));
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), QByteArray("dear"));
}

void TestSharedRoutines::fileIcon_data()
{
    QTest::addColumn<QString>("path"); // %1: a folder holding "notes.txt"
    QTest::addColumn<bool>("webAddress");

    QTest::newRow("http address") << "http://example.com/" << true;
    QTest::newRow("HTTPS in capitals") << "HTTPS://example.com/" << true;
    QTest::newRow("www address") << "www.example.com" << true;
    QTest::newRow("WWW in capitals") << "WWW.EXAMPLE.COM" << true;
    QTest::newRow("ftp address is a file") << "ftp://example.com/" << false;
    QTest::newRow("www without dot is a file") << "%1/wwwroot" << false;
    QTest::newRow("existing file") << "%1/notes.txt" << false;
    QTest::newRow("missing file") << "%1/gone.pdf" << false;
}

void TestSharedRoutines::fileIcon()
{
    QFETCH(QString, path);
    QFETCH(bool, webAddress);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.txt"))));
    if (path.contains(QLatin1String("%1")))
        path = path.arg(dir.path());

    QWidget window;
    auto* buffer = new QLabel(&window);
    buffer->setObjectName(QStringLiteral("IconBuffer"));
    buffer->hide();
    auto* url = new QLabel(&window);
    url->setObjectName(QStringLiteral("URLPicture"));
    url->setPixmap(solid(Qt::red));
    const QImage urlImage = url->pixmap().toImage();
    // Left over from an earlier call: a file's icon must replace it.
    buffer->setPixmap(solid(Qt::red));
    if (webAddress)
        buffer->setPixmap(solid(Qt::blue));

    core::SubGetFileIcon(&window, path);

    const QPixmap drawn = buffer->pixmap();
    QVERIFY(!drawn.isNull());
    if (webAddress)
        QCOMPARE(drawn.toImage(), urlImage);
    else
        QVERIFY(drawn.toImage() != urlImage);
}

// Icons are looked up once per kind of entry and type: whatever order the
// entries come in, each shows what the desktop's provider gives it.
void TestSharedRoutines::fileIconsSharedByKind()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.txt"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.txt"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("c.png"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.txt")),
                        dir.filePath(QStringLiteral("link.txt"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder")),
                        dir.filePath(QStringLiteral("linked"))));
    const QStringList names = {"a.txt", "folder",   "b.txt",    "linked", "c.png",
                               "other", "link.txt", "gone.txt", "a.txt",  QString()};
    QFileIconProvider provider;
    for (const QString& name : names) {
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        const QFileInfo info(path);
        const QIcon expected =
            info.exists() ? provider.icon(info) : provider.icon(QFileIconProvider::File);
        QCOMPARE(shell::fileIcon(path).pixmap(16, 16).toImage(), expected.pixmap(16, 16).toImage());
    }
}

void TestSharedRoutines::fileNameFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("full path") << "/home/ann/mail/report.tar.gz"
                               << "report.tar.gz";
    QTest::newRow("relative path") << "mail/report.pdf"
                                   << "report.pdf";
    QTest::newRow("bare name") << "report.pdf"
                               << "";
    QTest::newRow("only a leading separator") << "/report.pdf"
                                              << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("trailing separator") << "/home/ann/mail/"
                                        << "";
    QTest::newRow("backslash is no separator") << "C:\\mail\\report.pdf"
                                               << "";
}

void TestSharedRoutines::fileNameFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(core::FileNameFromPath(path), name);
}

void TestSharedRoutines::tmpMailFolderCreatedPrivate()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("ZARNO_HOME", QFile::encodeName(home.path()));
    const QString folder = home.filePath(QStringLiteral("TmpMail"));
    QCOMPARE(core::tmpMailFolder(), folder);

    Seam seam;
    core::SubCheckTmpMailFolder();
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(modeOf(folder), 0700);
    QVERIFY(seam.shown().isEmpty());
}

void TestSharedRoutines::tmpMailFolderExistingIsLeft()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("ZARNO_HOME", QFile::encodeName(home.path()));
    const QString folder = home.filePath(QStringLiteral("TmpMail"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0750) == 0);
    QVERIFY(writeFile(folder + QStringLiteral("/part1.bin")));

    Seam seam;
    core::SubCheckTmpMailFolder();
    QCOMPARE(modeOf(folder), 0750);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/part1.bin")));
    QVERIFY(seam.shown().isEmpty());
}

void TestSharedRoutines::tmpMailFolderBlockedByFile()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("ZARNO_HOME", QFile::encodeName(home.path()));
    const QString blocker = home.filePath(QStringLiteral("TmpMail"));
    QVERIFY(writeFile(blocker, "not a folder"));

    Seam seam;
    core::SubCheckTmpMailFolder();
    QCOMPARE(seam.shown().size(), 1);
    const dialogs::Shown& box = seam.shown().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.style, int(dialogs::vbCritical));
    const QStringList lines = box.prompt.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.mid(0, 2).join(QLatin1Char('\r')), TmpMailMessage);
    QCOMPARE(lines.at(2), QStringLiteral(" %1").arg(EEXIST));
    QVERIFY(!lines.at(3).isEmpty());
    QVERIFY(QFileInfo(blocker).isFile());
}

QTEST_MAIN(TestSharedRoutines)
#include "tst_SharedRoutines.moc"
