/*
 * Serves rows held as maps to Qt views, with one custom role per key, and resets the views only
 * when the row ids differ. The order of the names given at construction fixes the role numbers, so
 * data() and roleNames() must keep the same numbering.
 */
#include "core/util/row_list_model.h"

namespace brindle {

RowListModel::RowListModel(QByteArrayList roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles))
{
    Q_ASSERT(!m_roles.isEmpty());
}

void RowListModel::setRows(QList<QVariantMap> rows)
{
    const QString id = QString::fromLatin1(m_roles.first());
    // Sizes are compared first, so the loop never reads past the end of m_rows.
    bool sameIds = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows.at(i).value(id) == m_rows.at(i).value(id);
    if (!sameIds) {
        const bool countChanges = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = std::move(rows[i]);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    // Custom roles start at Qt::UserRole + 1: with the roles id and name, Qt::UserRole + 2 gives
    // column 1. Qt::DisplayRole gives a negative column and so an empty value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}

} // namespace brindle
