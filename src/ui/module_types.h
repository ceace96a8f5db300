#pragma once

#include <QHash>
#include <QObject>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace brindle {

// Components of QML types named by module and type ("Brindle.Attendance", "AttendanceHomePage"),
// each made the first time it is asked for and kept. A type written into a QML file loads with
// that file, and with every module it imports; a screen asked for here loads when it first shows.
class ModuleTypes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ModuleTypes(QQmlEngine *engine, QObject *parent = nullptr);
    static ModuleTypes *create(QQmlEngine *engine, QJSEngine *) { return new ModuleTypes(engine); }

    // Null, with the reason logged, for a name that is not a module and type or a type that
    // does not load.
    Q_INVOKABLE QQmlComponent *component(const QString &module, const QString &type);

private:
    QQmlEngine *m_engine;
    QHash<QString, QQmlComponent *> m_components;
};

} // namespace brindle
