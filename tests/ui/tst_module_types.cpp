/*
 * Checks that asking for a QML type by module and name gives one reusable component, and that a
 * malformed or unknown pair gives null with a warning. Each test function run builds its own
 * engine, so no component carries over from one data row to the next.
 */
#include "ui/module_types.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// References the plugin so that a static link keeps it; otherwise the engine could not resolve
// Brindle.Ui.
Q_IMPORT_QML_PLUGIN(Brindle_UiPlugin)

using namespace brindle;

class TstModuleTypes : public QObject {
    Q_OBJECT
private slots:
    void makesTheNamedTypeOnce()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ModuleTypes types(&engine);
        QQmlComponent *first = types.component(QStringLiteral("Brindle.Ui"), QStringLiteral("FocusRing"));
        QVERIFY(first);
        // Compares pointers: an equal but newly built component would fail.
        QCOMPARE(types.component(QStringLiteral("Brindle.Ui"), QStringLiteral("FocusRing")), first);
        // The caller owns what create() returns; declared last, it is destroyed before the engine.
        std::unique_ptr<QObject> made(first->create());
        QVERIFY2(made, qPrintable(first->errorString()));
        QVERIFY(made->inherits("QQuickItem"));
    }

    // Only a module and a type become the document: anything else, and what does not load, is null.
    void refusesWhatIsNotAModuleAndType_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("type");
        // Pasted into a document unchecked, the line break would start a second import.
        QTest::newRow("statement after the module") << "Brindle.Ui\nimport QtQuick" << "FocusRing";
        QTest::newRow("object after the type") << "Brindle.Ui" << "FocusRing {}\nItem";
        QTest::newRow("lower-case type") << "Brindle.Ui" << "focusRing";
        QTest::newRow("empty module") << "" << "FocusRing";
        QTest::newRow("dot at the end") << "Brindle." << "FocusRing";
        // From here the names are well formed, and only loading can fail.
        QTest::newRow("no such type") << "Brindle.Ui" << "NoSuchThing";
        QTest::newRow("no such module") << "Brindle.Nowhere" << "FocusRing";
    }
    void refusesWhatIsNotAModuleAndType()
    {
        QFETCH(QString, module);
        QFETCH(QString, type);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ModuleTypes types(&engine);
        // Must precede the call; the test also fails if no matching warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a module and type|does not load")));
        QCOMPARE(types.component(module, type), nullptr);
    }
};

QTEST_MAIN(TstModuleTypes)
#include "tst_module_types.moc"
