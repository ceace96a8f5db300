/*
 * Checks the licence notices and the page that lists them, from finding a file on disk to clicking
 * through the running interface. The table-driven tests cover reading, reflowing and the shown
 * host, with temporary folders standing in for an installation. One test then drives the page
 * against a folder holding a single notice, so that both the text and the error path appear. The
 * last two put the list models through a shared series of reloads.
 */
#include "app/about_controller.h"
#include "app/app_launcher.h"
#include "support/app_ui.h"
#include "support/keyed_list_walk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace brindle;

namespace {

// Looks a component up by its id. An unknown id ends the whole run through qFatal, which does not
// return, so no value is needed after the loop.
const ShippedComponent &component(const QString &id)
{
    for (const ShippedComponent &c : shippedComponents())
        if (c.id == id)
            return c;
    qFatal("no component %s", qPrintable(id));
}

// Creates the missing parent folders, then the file. A failed QVERIFY returns from this helper
// only, so the calling test still runs on with the failure recorded. The file is closed, and its
// bytes flushed, when it goes out of scope, before the caller reads it.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot named without that ending, which then runs once per row.
class TstAbout : public QObject {
    Q_OBJECT
private slots:
    // The installed copy first, the build tree's next; and each way a file can fail, told.
    void readsANotice_data()
    {
        QTest::addColumn<QByteArray>("installed"); // "-": no file; "dir": a folder in its place
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem"); // %1: the first folder
        QTest::newRow("installed") << QByteArray("MIT instalada\n") << QByteArray("MIT del build\n")
                                   << QStringLiteral("MIT instalada\n") << QString();
        // No installed file, so the search moves on to the second folder and reports no problem.
        QTest::newRow("build tree") << QByteArray("-") << QByteArray("MIT del build\n") << QStringLiteral("MIT del build\n")
                                    << QString();
        QTest::newRow("missing") << QByteArray("-") << QByteArray("-") << QString()
                                 << QStringLiteral("No se encontró el archivo de la licencia de QCoro (%1/qcoro.txt).");
        // The name exists in the first folder but is a folder itself. The good copy in the build
        // tree is not used instead: the search falls through when a file is absent, not when it
        // cannot be read.
        QTest::newRow("unreadable") << QByteArray("dir") << QByteArray("MIT del build\n") << QString()
                                    << QStringLiteral("No se pudo leer el archivo de la licencia de QCoro (%1/qcoro.txt).");
        // The bytes 0xff and 0xfe never occur in valid UTF-8.
        QTest::newRow("not text") << QByteArray("MIT \xff\xfe") << QByteArray("-") << QString()
                                  << QStringLiteral("El archivo de la licencia de QCoro no es texto legible (%1/qcoro.txt).");
        // A space and a newline count as empty, so the check is on visible content and not on the
        // file's size.
        QTest::newRow("empty") << QByteArray(" \n") << QByteArray("-") << QString()
                               << QStringLiteral("El archivo de la licencia de QCoro está vacío (%1/qcoro.txt).");
        // 1 << 20 is 1,048,576, so this file is 1,048,577 bytes, one more than 1 MiB.
        QTest::newRow("too large") << QByteArray((1 << 20) + 1, 'a') << QByteArray("-") << QString()
                                   << QStringLiteral("El archivo de la licencia de QCoro es demasiado grande para mostrarlo "
                                                     "(%1/qcoro.txt).");
    }
    void readsANotice()
    {
        QFETCH(QByteArray, installed);
        QFETCH(QByteArray, built);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // laid out as the package and the build tree lay them out, beside the program's folder
        const QString program = dir.filePath(QStringLiteral("usr/bin"));
        QDir().mkpath(program);
        const QStringList folders = licenceFolders(program);
        const QString installedFolder = dir.filePath(QStringLiteral("usr/share/brindle-go/licenses"));
        // From usr/bin the first candidate is usr/share/brindle-go/licenses. Checking it here also
        // makes sure the files below are placed where the search looks first.
        QCOMPARE(folders.value(0), installedFolder);
        // Made for every row, so "-" means a missing file in an existing folder.
        QDir().mkpath(installedFolder);
        const auto place = [](const QString &folder, const QByteArray &content) {
            if (content == "dir")
                QDir().mkpath(folder + QStringLiteral("/qcoro.txt"));
            else if (content != "-")
                write(folder + QStringLiteral("/qcoro.txt"), content);
        };
        place(installedFolder, installed);
        // The second candidate sits right beside the program's folder: usr/licenses next to
        // usr/bin.
        place(dir.filePath(QStringLiteral("usr/licenses")), built);
        const LicenceText read = readLicence(folders, component(QStringLiteral("qcoro")));
        QCOMPARE(read.text, text);
        // An empty expectation is compared as it is, because arg() on a string without %1 logs a
        // warning. Problems name the first folder, even when neither folder has the file.
        QCOMPARE(read.problem, problem.isEmpty() ? problem : problem.arg(installedFolder));
    }

    // Every component's notice is in the build tree (where the package takes them from) and
    // names its component first.
    void everyComponentHasItsNotice()
    {
        // Index 1 is the build tree's folder. Leaving out the installed one keeps a copy installed
        // on the machine from hiding a notice missing from the build.
        const QStringList folders{licenceFolders(QCoreApplication::applicationDirPath()).value(1)};
        for (const ShippedComponent &c : shippedComponents()) {
            const LicenceText read = readLicence(folders, c);
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            // Section 0 to 0 is the text before the first line break. A prefix is enough, so a
            // version may follow the name.
            QVERIFY2(read.text.section(QLatin1Char('\n'), 0, 0).startsWith(c.name), qPrintable(c.name));
            QVERIFY2(read.text.contains(QStringLiteral("Licencia: ") + c.licence), qPrintable(c.name));
        }
    }

    // Lines wrapped in the file join into paragraphs; what stands on a line of its own stays so.
    void noticeReflows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        // A single line break becomes a space; a blank line still separates paragraphs.
        QTest::newRow("paragraphs") << QStringLiteral("Permission is hereby\ngranted, free\n\nof charge.\n")
                                    << QStringLiteral("Permission is hereby granted, free\n\nof charge.\n");
        // Labelled lines keep their own line, while the plain sentence broken before "Debian." is
        // joined.
        QTest::newRow("fields") << QStringLiteral("Qt 6\nCopyright: 2016 The Qt Company\nLicencia: LGPL-3\nEn un sistema\nDebian.")
                                << QStringLiteral("Qt 6\nCopyright: 2016 The Qt Company\nLicencia: LGPL-3\nEn un sistema Debian.");
        QTest::newRow("heading") << QStringLiteral("PERMISSION & CONDITIONS\nPermission is\ngranted")
                                 << QStringLiteral("PERMISSION & CONDITIONS\nPermission is granted");
        // A numbered clause starts a new line, and its indented continuation joins it without the
        // two leading spaces.
        QTest::newRow("clauses") << QStringLiteral("conditions:\n\n1) Neither the\n  Font Software\n2) Original")
                                 << QStringLiteral("conditions:\n\n1) Neither the Font Software\n2) Original");
        // Unlike a clause's continuation, the indented address keeps its indent and its own line,
        // and the text after it does not join it.
        QTest::newRow("address") << QStringLiteral("a copy at\n    http://www.apache.org/licenses/LICENSE-2.0\nUnless")
                                 << QStringLiteral("a copy at\n    http://www.apache.org/licenses/LICENSE-2.0\nUnless");
        // Windows line ends join like plain ones and leave no carriage return behind.
        QTest::newRow("crlf") << QStringLiteral("one\r\ntwo\r\n") << QStringLiteral("one two\n");
    }
    void noticeReflows()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QCOMPARE(reflowedNotice(file), shown);
    }

    // The host is shown without scheme or trailing slash, with the port only if the address states
    // one. An IPv6 host keeps its brackets, which separate its own colons from the port's.
    void serviceHost_data()
    {
        QTest::addColumn<QUrl>("base");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default") << QUrl(QStringLiteral("https://api.brindle-go.app")) << QStringLiteral("api.brindle-go.app");
        QTest::newRow("with a port") << QUrl(QStringLiteral("http://127.0.0.1:8898/")) << QStringLiteral("127.0.0.1:8898");
        QTest::newRow("IPv6") << QUrl(QStringLiteral("http://[::1]:8787")) << QStringLiteral("[::1]:8787");
    }
    void serviceHost()
    {
        QFETCH(QUrl, base);
        QFETCH(QString, shown);
        QCOMPARE(serviceHostOf(base), shown);
    }

    // From the launcher: the version, the build, the host and every component; a notice opens
    // with its text, and one whose file is gone says so.
    void pageFromTheLauncher()
    {
        QTemporaryDir notices;
        // The only notice in the folder, so the SQLite row further down has no file to find.
        write(notices.filePath(QStringLiteral("qt.txt")), "Qt 6\nLicencia: LGPL-3 o GPL-2\n");
        test::AppUi ui;
        ui.licenceFolders = {notices.path()};
        ui.signIn();
        // The page must be absent before the click, or finding it afterwards would prove nothing.
        QVERIFY(!ui.item(QStringLiteral("aboutPage")));
        ui.click("aboutButton");
        QVERIFY(ui.waitFor("aboutPage"));
        QCOMPARE(ui.text("pageTitle"), QStringLiteral("Acerca de"));
        QCOMPARE(ui.text("aboutValue_version"), QStringLiteral("1.0.0"));
        QCOMPARE(ui.text("aboutValue_build"), QStringLiteral("1"));
        // The port comes from the running test server, so the expected text is built from its
        // address.
        QCOMPARE(ui.text("aboutValue_serviceHost"),
                 QStringLiteral("127.0.0.1:%1").arg(ui.server.baseUrl().port()));
        for (const ShippedComponent &c : shippedComponents()) {
            QQuickItem *row = ui.item(QStringLiteral("licenceRow_") + c.id);
            QVERIFY2(row, qPrintable(c.id));
            QCOMPARE(row->property("name").toString(), c.name);
            QCOMPARE(row->property("licence").toString(), c.licence);
        }

        ui.click("licenceRow_qt");
        QVERIFY(ui.waitFor("licenceText"));
        QCOMPARE(ui.text("licenceText"), QStringLiteral("Qt 6\nLicencia: LGPL-3 o GPL-2\n"));
        QVERIFY(!ui.item(QStringLiteral("licenceProblem")));
        ui.click("licenceClose");
        // Waits for the dialog to go before the next row is clicked, so that its items cannot be
        // mistaken for those of the next dialog.
        QTRY_VERIFY(!ui.item(QStringLiteral("licenceDialog")));

        ui.click("licenceRow_sqlite");
        QVERIFY(ui.waitFor("licenceProblem"));
        QCOMPARE(ui.text("licenceProblem"), QStringLiteral("No se encontró el archivo de la licencia de SQLite (%1).")
                                                .arg(notices.filePath(QStringLiteral("sqlite.txt"))));
        QVERIFY(!ui.item(QStringLiteral("licenceText")));
        ui.click("licenceClose");
        QTRY_VERIFY(!ui.item(QStringLiteral("licenceDialog")));
        ui.back();
        QVERIFY(ui.waitFor("appLauncherPage"));
    }

    // The page's components and the launcher's apps stay consistent models through every kind
    // of reload.
    void componentListModel_data() { test::keyedListSteps(); }
    void componentListModel()
    {
        ComponentListModel model;
        // The walk gets the setter, a way to make an entry from an id and a name, and the two
        // roles to read them back by. The other fields keep their defaults.
        test::walkKeyedList(model, &ComponentListModel::setComponents,
                            [](const QString &id, const QString &name) { return ShippedComponent{.id = id, .name = name}; },
                            ComponentListModel::ComponentIdRole, ComponentListModel::NameRole);
    }
    void appListModel_data() { test::keyedListSteps(); }
    void appListModel()
    {
        AppListModel model;
        test::walkKeyedList(model, &AppListModel::setApps,
                            [](const QString &id, const QString &title) { return AppDescriptor{.id = id, .title = title}; },
                            AppListModel::AppIdRole, AppListModel::TitleRole);
    }
};

// Creates the application object that applicationDirPath() and the interface test need. The class
// is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TstAbout)
#include "tst_about.moc"
