#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

namespace brindle {

// What QML reads of every keyed list: how many rows it shows.
class KeyedListModelBase : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;
    int count() const { return rowCount(); }

signals:
    void countChanged();
};

// A list model over rows that each carry a unique key. A new set of rows is matched to the shown
// ones by key: the model says which rows were removed, inserted, moved or changed and never
// starts over, so a view keeps its scroll position, its other delegates and where a screen reader
// was. A set that repeats a key cannot be matched row for row and resets the model.
template<typename Row>
class KeyedListModel : public KeyedListModelBase {
public:
    using KeyedListModelBase::KeyedListModelBase;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

protected:
    virtual QString keyOf(const Row &row) const = 0;
    const QList<Row> &shownRows() const { return m_rows; }
    // The row an index of this model points at; none for any other index.
    const Row *rowAt(const QModelIndex &index) const
    {
        return index.isValid() && index.model() == this && index.row() < m_rows.size() ? &m_rows.at(index.row()) : nullptr;
    }

    // Returns whether the number of rows changed (countChanged says so too).
    bool replaceRows(QList<Row> rows)
    {
        const bool resized = applyRows(std::move(rows));
        if (resized)
            Q_EMIT countChanged();
        return resized;
    }

private:
    bool applyRows(QList<Row> rows)
    {
        const qsizetype before = m_rows.size();
        QSet<QString> incoming;
        for (const Row &row : std::as_const(rows))
            incoming.insert(keyOf(row));
        if (incoming.size() != rows.size()) {
            beginResetModel();
            m_rows = std::move(rows);
            endResetModel();
            return m_rows.size() != before;
        }
        // A key shown twice (a set that repeated it) keeps its first row only.
        QSet<QString> shown;
        QList<bool> stays(m_rows.size());
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const QString key = keyOf(m_rows.at(i));
            stays[i] = incoming.contains(key) && !shown.contains(key);
            shown.insert(key);
        }
        for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
            if (stays.at(i))
                continue;
            qsizetype first = i;
            while (first > 0 && !stays.at(first - 1))
                --first;
            beginRemoveRows({}, int(first), int(i));
            m_rows.remove(first, i - first + 1);
            endRemoveRows();
            i = first;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString wanted = keyOf(rows.at(i));
            qsizetype at = i;
            while (at < m_rows.size() && keyOf(m_rows.at(at)) != wanted)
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
            if (!(m_rows.at(i) == rows.at(i))) {
                m_rows[i] = std::move(rows[i]);
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
            }
        }
        return m_rows.size() != before;
    }

    QList<Row> m_rows;
};

} // namespace brindle
