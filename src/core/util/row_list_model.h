#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QVariantMap>

namespace brindle {

// Rows of one kind for a list on screen: each row a map whose keys are the roles the delegates
// bind. A new set of rows is matched to the shown ones by id: the model says which rows were
// removed, inserted, moved or changed, never starts over, so a list keeps its scroll position
// and its open delegates. Ids are unique within a set; a set that repeats one resets the model.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // `roles` name the keys every row has; the first is the row's id.
    explicit RowListModel(QByteArrayList roles, QObject *parent = nullptr);

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // A row's map, for a view that is not bound to the model (a drop-down, a dialog).
    Q_INVOKABLE QVariantMap get(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap(); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QByteArrayList m_roles;
    QList<QVariantMap> m_rows;
};

} // namespace brindle
