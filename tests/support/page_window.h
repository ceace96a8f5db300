#pragma once

#include "app/bundled_images.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace brindle::test {

// One page of a screen module (`module`, e.g. "Brindle.Supervisor") alone in a phone-sized window:
// `page` is the page's QML (it may use the window's id `w` and the required properties named in
// `properties`).
inline QQuickWindow *showPage(QQmlApplicationEngine &engine, const QByteArray &module, const QVariantMap &properties,
                              const QByteArray &declarations, const QByteArray &page)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // the modules loaded on first use (the scanner's) are plugins in qml/ beside the program's folder
    engine.addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../qml"));
    installBundledImages(engine);
    engine.setInitialProperties(properties);
    engine.loadData("import QtQuick\nimport " + module + "\nWindow {\n    id: w\n    " + declarations +
                    "\n    width: 390; height: 844; visible: true\n    " + page + "\n}\n");
    return qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
}

} // namespace brindle::test
