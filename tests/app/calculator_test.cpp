// The calculator command: the first known calculator along PATH, started
// detached; nothing when there is none.

#include "app/calculator.h"
#include "app/principal.h"
#include "tests/app/app_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace platform;
using namespace app;

namespace {

// Creates `name` under the folder: "dir/prog" is an executable script,
// "dir/prog:plain" a file that cannot be run, "dir/prog/" a folder.
void Create(const QDir& root, const QString& entry) {
    // Drops the marker after the colon: "a/gnome-calculator:plain" gives "a/gnome-calculator", and
    // an entry without a colon is kept whole.
    QString path = entry.section(u':', 0, 0);
    if (path.endsWith(u'/')) {
        QVERIFY(root.mkpath(path));
        return;
    }
    // Opening a file for writing does not create its folders, so the parent comes first: "b" for
    // "b/xcalc".
    QVERIFY(root.mkpath(QFileInfo(path).path()));
    QFile file(root.filePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // A newly written file has no execute permission, so ":plain" entries are left as created and
    // the others gain the owner's execute bit.
    if (!entry.endsWith(QLatin1String(":plain")))
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// Replaces PATH for the whole process while it lives and puts the earlier value back on
// destruction, also when a failed check returns early from a test.
class PathOverride {
public:
    // The member initializer reads the old PATH before the body overwrites it.
    explicit PathOverride(const QByteArray& path) : m_saved(qgetenv("PATH")) { qputenv("PATH", path); }
    ~PathOverride() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

} // namespace

class CalculatorTest : public QObject {
    Q_OBJECT

private slots:
    void findCalculator_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("path"); // folders under the temporary root, ":"-separated
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{"a/ls", "b/cat"} << "a:b"
                              << "";
        QTest::newRow("only one") << QStringList{"b/xcalc"} << "a:b"
                                  << "b/xcalc";
        // The order of the programs outweighs the order of the folders: a/xcalc is met first along
        // "a:b", yet b/gnome-calculator wins.
        QTest::newRow("preferred over earlier folder")
            << QStringList{"a/xcalc", "b/gnome-calculator"} << "a:b"
            << "b/gnome-calculator";
        QTest::newRow("earlier folder for the same program") << QStringList{"a/kcalc", "b/kcalc"} << "a:b"
                                                             << "a/kcalc";
        QTest::newRow("not executable skipped")
            << QStringList{"a/gnome-calculator:plain", "b/galculator"} << "a:b"
            << "b/galculator";
        // Folders usually carry execute permission too, so a test of the permission alone would
        // take a/kcalc for a program.
        QTest::newRow("folder skipped") << QStringList{"a/kcalc/", "b/xcalc"} << "a:b"
                                        << "b/xcalc";
        QTest::newRow("folder not on the path") << QStringList{"c/xcalc"} << "a:b"
                                                << "";
        QTest::newRow("empty path") << QStringList{"a/xcalc"} << ""
                                    << "";
        // "::" splits into three empty parts; none of them may lead to the xcalc in folder a.
        QTest::newRow("only empty entries") << QStringList{"a/xcalc"} << "::"
                                            << "";
    }

    void findCalculator() {
        QFETCH(QStringList, entries);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir temporary;
        const QDir root(temporary.path());
        for (const QString& entry : entries)
            Create(root, entry);
        QStringList folders;
        // Empty parts stay empty instead of being resolved against the root, so "a:b" becomes
        // "<root>/a:<root>/b" while "::" reaches FindCalculator unchanged.
        for (const QString& folder : path.split(u':'))
            folders << (folder.isEmpty() ? QString() : root.filePath(folder));
        const QString found = FindCalculator(folders.join(u':'));
        QCOMPARE(found, expected.isEmpty() ? QString() : root.filePath(expected));
    }

    // The menu command runs the calculator found on PATH and returns at once.
    void commandStartsCalculator() {
        QTemporaryDir temporary;
        const QString marker = temporary.filePath(QStringLiteral("started"));
        QFile script(temporary.filePath(QStringLiteral("xcalc")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Only shell built-ins: PATH holds nothing but this folder.
        script.write("#!/bin/sh\necho started > \"" + QFile::encodeName(marker) + "\"\n");
        // Closing writes out the buffered text, so the script is complete before the command
        // starts it.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);

        // Declared after the temporary folder and before the main window, so on leaving the window
        // goes first, then PATH is restored, then the folder is removed.
        PathOverride path(QFile::encodeName(temporary.path()));
        TPrincipal principal;
        principal.Calculadora1Click();
        // The script runs in a process of its own, so its marker may appear after the click has
        // returned; the check polls for it.
        QTRY_VERIFY(QFile::exists(marker));
    }

    void commandWithoutCalculatorDoesNothing() {
        QTemporaryDir temporary;
        PathOverride path(QFile::encodeName(temporary.path()));
        TPrincipal principal;
        principal.Calculadora1Click();
        // Finding no calculator is silent: no error box is left open, and the folder stays empty.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(QDir(temporary.path()).isEmpty());
    }
};

QRV_APP_TEST_MAIN(CalculatorTest)

#include "calculator_test.moc"
