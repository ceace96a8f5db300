#include "core/util/row_list_model.h"

#include <QSet>

namespace brindle {

RowListModel::RowListModel(QByteArrayList roles, QObject *parent) : QAbstractListModel(parent), m_roles(std::move(roles))
{
    Q_ASSERT(!m_roles.isEmpty());
}

void RowListModel::setRows(QList<QVariantMap> rows)
{
    const QString id = QString::fromLatin1(m_roles.first());
    const qsizetype before = m_rows.size();
    QSet<QString> incoming;
    for (const QVariantMap &row : std::as_const(rows))
        incoming.insert(row.value(id).toString());
    if (incoming.size() != rows.size()) {
        // Ids that repeat cannot be matched row for row: the list starts over.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        // Rows that went leave, rows that came arrive where they are, rows that moved move, and
        // a row that changed says so: a view keeps its scroll position, its other delegates and
        // what a screen reader was on.
        for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
            if (incoming.contains(m_rows.at(i).value(id).toString()))
                continue;
            qsizetype first = i;
            while (first > 0 && !incoming.contains(m_rows.at(first - 1).value(id).toString()))
                --first;
            beginRemoveRows({}, int(first), int(i));
            m_rows.remove(first, i - first + 1);
            endRemoveRows();
            i = first;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString wanted = rows.at(i).value(id).toString();
            qsizetype at = i;
            while (at < m_rows.size() && m_rows.at(at).value(id).toString() != wanted)
                ++at;
            if (at == m_rows.size()) {
                beginInsertRows({}, int(i), int(i));
                m_rows.insert(i, std::move(rows[i]));
                endInsertRows();
                continue;
            }
            if (at != i) {
                beginMoveRows({}, int(at), int(at), {}, int(i));
                m_rows.move(at, i);
                endMoveRows();
            }
            if (m_rows.at(i) != rows.at(i)) {
                m_rows[i] = std::move(rows[i]);
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
        }
    }
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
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
