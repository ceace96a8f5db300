/*
 * Serves rows held as maps to a view: setRows has the base class match each new set through keyOf,
 * while data and roleNames share one role numbering.
 */
#include "core/util/row_list_model.h"

namespace brindle {

RowListModel::RowListModel(QByteArrayList roles, QObject *parent)
    : KeyedListModel(parent), m_roles(std::move(roles)), m_key(QString::fromLatin1(m_roles.value(0)))
{
    Q_ASSERT(!m_roles.isEmpty());
}

void RowListModel::setRows(QList<QVariantMap> rows)
{
    // replaceRows emits the base class's countChanged; this class redeclares the signal, so its
    // own is emitted too.
    if (replaceRows(std::move(rows)))
        Q_EMIT countChanged();
}

QString RowListModel::keyOf(const QVariantMap &row) const
{
    return row.value(m_key).toString();
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    // Qt::UserRole + 1 is column 0; Qt::DisplayRole comes out negative and gets an empty value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= m_roles.size())
        return {};
    return rows().at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}

} // namespace brindle
