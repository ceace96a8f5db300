/*
 * Supplies a page with a fixed table of bundled components and, on request, the licence notice of
 * one of them. The table fills the list model once, at construction; opening an entry looks its id
 * up in the same table, searches the licence folders for its file, checks and decodes the content,
 * and reflows it into paragraphs. Each failure on that path comes back as a translated message in
 * place of the text, so the caller has one result to show either way.
 */
#include "app/about_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace brindle {

// The translated licence names are fixed by the first call and kept for the whole run, so calling
// this before the translator is installed would freeze the source strings.
const std::vector<ShippedComponent> &shippedComponents()
{
    // built on first use, after start has installed the app's translation
    static const std::vector<ShippedComponent> list{
        {QStringLiteral("qt"), QStringLiteral("Qt 6"), QCoreApplication::translate("AboutController", "LGPL-3 o GPL-2"), QStringLiteral("qt.txt")},
        {QStringLiteral("qcoro"), QStringLiteral("QCoro"), QStringLiteral("MIT"), QStringLiteral("qcoro.txt")},
        {QStringLiteral("zxing"), QStringLiteral("ZXing-C++"), QStringLiteral("Apache-2.0"), QStringLiteral("zxing-cpp.txt")},
        {QStringLiteral("qrencode"), QStringLiteral("libqrencode"), QCoreApplication::translate("AboutController", "LGPL-2.1 o posterior"),
         QStringLiteral("libqrencode.txt")},
        {QStringLiteral("sqlite"), QStringLiteral("SQLite"), QCoreApplication::translate("AboutController", "Dominio público"), QStringLiteral("sqlite.txt")},
        {QStringLiteral("inter"), QStringLiteral("Inter"), QStringLiteral("SIL Open Font License 1.1"), QStringLiteral("inter.txt")},
        {QStringLiteral("material_icons"), QStringLiteral("Material Icons"), QStringLiteral("Apache-2.0"),
         QStringLiteral("material-icons.txt")},
    };
    return list;
}

QStringList licenceFolders(const QString &programDir)
{
    // The macro must be a string literal, since it is joined to "/../" at compile time. cleanPath
    // resolves the ".." textually: a program in /opt/x/bin gives /opt/x/licenses as the second
    // folder.
    return {QDir::cleanPath(programDir + QStringLiteral("/../" BRINDLE_LICENCE_DIR)),
            QDir::cleanPath(programDir + QStringLiteral("/../licenses"))};
}

// A notice is a page or two of text: anything far larger is not one.
static constexpr qint64 largestNotice = 1 << 20;

LicenceText readLicence(const QStringList &folders, const ShippedComponent &component)
{
    QString path;
    // The first folder with an entry of that name wins; if that entry then proves unreadable,
    // later folders are not tried.
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(component.file);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        // The message names the path in the first folder, the preferred place, or the bare file
        // name when there are no folders.
        const QString expected = folders.isEmpty() ? component.file : QDir(folders.first()).filePath(component.file);
        return {{}, QCoreApplication::translate("AboutController", "No se encontró el archivo de la licencia de %1 (%2).").arg(component.name, expected)};
    }
    const QString cannotRead = QCoreApplication::translate("AboutController", "No se pudo leer el archivo de la licencia de %1 (%2).").arg(component.name, path);
    QFile file(path);
    // The search accepts anything that exists, so a directory with the notice's name is turned
    // away here.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {{}, cannotRead};
    if (file.size() > largestNotice)
        return {{}, QCoreApplication::translate("AboutController", "El archivo de la licencia de %1 es demasiado grande para mostrarlo (%2).")
                        .arg(component.name, path)};
    // The read has its own bound, so a file that grows after the size check cannot fill memory.
    const QByteArray bytes = file.read(largestNotice + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, cannotRead};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // The decoder remembers invalid UTF-8 met during decode, so this must be asked afterwards.
    if (utf8.hasError())
        return {{}, QCoreApplication::translate("AboutController", "El archivo de la licencia de %1 no es texto legible (%2).").arg(component.name, path)};
    if (text.trimmed().isEmpty())
        return {{}, QCoreApplication::translate("AboutController", "El archivo de la licencia de %1 está vacío (%2).").arg(component.name, path)};
    return {reflowedNotice(text), {}};
}

QString reflowedNotice(const QString &text)
{
    // Matches a line such as "License: MIT", which stays separate from its neighbours.
    static const QRegularExpression field(QStringLiteral("^[A-Z][A-Za-z-]*: "));
    static const QRegularExpression clause(QStringLiteral("^\\s*(\\d+[).]|[-*] )"));
    static const QRegularExpression block(QStringLiteral("^(    |\t)"));
    // At least one capital is required because a line of digits or dashes also equals its own
    // upper-case form.
    const auto heading = [](const QString &line) {
        return std::any_of(line.begin(), line.end(), [](QChar c) { return c.isUpper(); }) && line.toUpper() == line;
    };
    QStringList out;
    QString previous;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Clause is tested on the current line only: "1. Keep this" starts a new line, yet a
        // following "   notice" with three spaces joins it as "1. Keep this notice". With four
        // spaces it would count as a block and stay apart.
        const bool joins = !out.isEmpty() && !previous.trimmed().isEmpty() && !line.trimmed().isEmpty()
                           && !field.match(previous).hasMatch() && !heading(previous) && !block.match(previous).hasMatch()
                           && !field.match(line).hasMatch() && !heading(line) && !clause.match(line).hasMatch()
                           && !block.match(line).hasMatch();
        if (joins)
            out.last() += QLatin1Char(' ') + line.trimmed();
        else
            out << line;
        // This keeps the line as it stood in the file, not the joined paragraph, so the next tests
        // see its own indentation and form.
        previous = line;
    }
    return out.join(QLatin1Char('\n'));
}

QString serviceHostOf(const QUrl &baseUrl)
{
    QString host = baseUrl.host(QUrl::FullyDecoded);
    if (host.contains(QLatin1Char(':'))) // an IPv6 address keeps its brackets before a port
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return baseUrl.port() == -1 ? host : QStringLiteral("%1:%2").arg(host).arg(baseUrl.port());
}

AboutController::AboutController(Info info, QObject *parent)
    : QObject(parent), m_info(std::move(info)), m_components(new ComponentListModel(this))
{
    const std::vector<ShippedComponent> &shipped = shippedComponents();
    m_components->setComponents(QList<ShippedComponent>(shipped.begin(), shipped.end()));
}

QVariant ComponentListModel::data(const QModelIndex &index, int role) const
{
    const ShippedComponent *component = rowAt(index);
    if (!component)
        return {};
    switch (role) {
    case ComponentIdRole:
        return component->id;
    case NameRole:
        return component->name;
    case LicenceRole:
        return component->licence;
    default:
        return {};
    }
}

QHash<int, QByteArray> ComponentListModel::roleNames() const
{
    return {{ComponentIdRole, "componentId"}, {NameRole, "name"}, {LicenceRole, "licence"}};
}

void AboutController::showLicence(const QString &componentId)
{
    // An unknown id matches nothing, so the previous licence stays and no signal is sent.
    for (const ShippedComponent &c : shippedComponents()) {
        if (c.id != componentId)
            continue;
        m_licenceName = c.name;
        m_licence = readLicence(m_info.licenceFolders, c);
        // Sent after both the name and the result are set, because the three licence properties
        // share this signal and are read again together.
        Q_EMIT licenceChanged();
        return;
    }
}

} // namespace brindle
