#include "ui/module_types.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>

namespace brindle {

namespace {
Q_LOGGING_CATEGORY(lcTypes, "brindle.ui.types")

bool isModuleName(const QString &name)
{
    static const QRegularExpression dotted(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    return dotted.match(name).hasMatch();
}

bool isTypeName(const QString &name)
{
    static const QRegularExpression type(QStringLiteral("^[A-Z][A-Za-z0-9_]*$"));
    return type.match(name).hasMatch();
}
} // namespace

ModuleTypes::ModuleTypes(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine) {}

QQmlComponent *ModuleTypes::component(const QString &module, const QString &type)
{
    // The names become the text of a small document: nothing but a module and a type may pass.
    if (!isModuleName(module) || !isTypeName(type)) {
        qCWarning(lcTypes) << "not a module and type:" << module << type;
        return nullptr;
    }
    const QString key = module + QLatin1Char('/') + type;
    if (QQmlComponent *known = m_components.value(key))
        return known;
    auto *made = new QQmlComponent(m_engine, this);
    // no address: the document has no folder of its own to import from
    made->setData(QStringLiteral("import %1\n%2 {}\n").arg(module, type).toUtf8(), QUrl());
    if (!made->isReady()) {
        qCWarning(lcTypes).noquote() << key << "does not load:" << made->errorString();
        delete made;
        return nullptr;
    }
    m_components.insert(key, made);
    return made;
}

} // namespace brindle
