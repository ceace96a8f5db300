#pragma once

#include "core/util/keyed_list_model.h"
#include "features/auth/domain/session.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace brindle {

struct AppDescriptor {
    QString id;
    QString title;
    QString subtitle;
    QString icon; // Material icon code point
    QString accent; // a theme accent: "primary" or "blue"
    bool comingSoon = false;

    bool operator==(const AppDescriptor &) const = default;
};

const std::vector<AppDescriptor> &appList();
// The apps of the list that the session may open, in list order.
std::vector<AppDescriptor> visibleApps(const Session &session);

// The launcher's cards, one per app, keyed by the app's id.
class AppListModel : public KeyedListModel<AppDescriptor> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the session root")
    // the base is a template the QML tools cannot see through: its row count named again here
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        AppIdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        IconRole,
        AccentRole,
        ComingSoonRole,
    };
    using KeyedListModel::KeyedListModel;

    void setApps(QList<AppDescriptor> apps) { replaceRows(std::move(apps)); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const AppDescriptor &app) const override { return app.id; }
};

} // namespace brindle
