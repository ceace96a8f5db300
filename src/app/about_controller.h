#pragma once

#include "core/util/keyed_list_model.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace brindle {

// A piece of someone else's work that ships inside the app, and the file of its licence notice.
struct ShippedComponent {
    QString id;
    QString name;
    QString licence;
    QString file;

    bool operator==(const ShippedComponent &) const = default;
};
// What ships inside the package beside the app's own code, in the order the page lists it.
const std::vector<ShippedComponent> &shippedComponents();

// Where the licence notices are looked for: where the package installs them beside the program,
// then the build tree's copy (beside the program's folder, as the modules loaded later are).
QStringList licenceFolders(const QString &programDir);

// A notice's text, or, when there is none to show, why, in words for the person reading.
struct LicenceText {
    QString text;
    QString problem;
};
// The notice from the first folder that holds its file.
LicenceText readLicence(const QStringList &folders, const ShippedComponent &component);

// A notice's lines, wrapped in its file at about 72 columns, joined into paragraphs so the dialog
// wraps them at its own width. A blank line, a "Field:" line, a heading in capitals, a numbered
// clause and a line indented as a block (an address) keep their own lines.
QString reflowedNotice(const QString &text);

// The back end's host as the page shows it: the host, and the port when the address names one.
QString serviceHostOf(const QUrl &baseUrl);

// The page's list of what ships inside, keyed by the component's id.
class ComponentListModel : public KeyedListModel<ShippedComponent> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the about page")
public:
    enum Role {
        ComponentIdRole = Qt::UserRole + 1,
        NameRole,
        LicenceRole,
    };
    using KeyedListModel::KeyedListModel;

    void setComponents(QList<ShippedComponent> components) { replaceRows(std::move(components)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const ShippedComponent &component) const override { return component.id; }
};

// The "Acerca de" page: the app's version and build, the service host, and the licences of what
// ships inside, each read from its file when opened.
class AboutController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the App root")
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)
    Q_PROPERTY(QString serviceHost READ serviceHost CONSTANT)
    Q_PROPERTY(brindle::ComponentListModel *components READ components CONSTANT)
    // The licence last opened: its component's name, and its text or why it cannot be shown.
    Q_PROPERTY(QString licenceName READ licenceName NOTIFY licenceChanged)
    Q_PROPERTY(QString licenceText READ licenceText NOTIFY licenceChanged)
    Q_PROPERTY(QString licenceProblem READ licenceProblem NOTIFY licenceChanged)
public:
    struct Info {
        QString version;
        QString buildNumber;
        QString serviceHost;
        QStringList licenceFolders;
    };
    explicit AboutController(Info info, QObject *parent = nullptr);

    QString version() const { return m_info.version; }
    QString buildNumber() const { return m_info.buildNumber; }
    QString serviceHost() const { return m_info.serviceHost; }
    ComponentListModel *components() const { return m_components; }
    QString licenceName() const { return m_licenceName; }
    QString licenceText() const { return m_licence.text; }
    QString licenceProblem() const { return m_licence.problem; }

    // Reads the component's notice for the licence dialog.
    Q_INVOKABLE void showLicence(const QString &componentId);

signals:
    void licenceChanged();

private:
    Info m_info;
    ComponentListModel *m_components;
    QString m_licenceName;
    LicenceText m_licence;
};

} // namespace brindle
