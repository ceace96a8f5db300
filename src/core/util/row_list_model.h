#pragma once

#include "core/util/keyed_list_model.h"

#include <QByteArrayList>
#include <QVariantMap>

namespace brindle {

// Rows of one kind for a list on screen: each row a map whose keys are the roles the delegates
// bind, matched from one set to the next by the first role, the row's id.
class RowListModel : public KeyedListModel<QVariantMap> {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // `roles` name the keys every row has; the first is the row's id.
    explicit RowListModel(QByteArrayList roles, QObject *parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return shownRows(); }
    int count() const { return rowCount(); }

    // A row's map, for a view that is not bound to the model (a drop-down, a dialog).
    Q_INVOKABLE QVariantMap get(int row) const { return row >= 0 && row < count() ? rows().at(row) : QVariantMap(); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    QString keyOf(const QVariantMap &row) const override;

private:
    QByteArrayList m_roles;
    QString m_key;
};

} // namespace brindle
