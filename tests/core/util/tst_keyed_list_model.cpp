#include "core/util/keyed_list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace brindle;

namespace {

struct Row {
    QString id;
    QString name;

    bool operator==(const Row &) const = default;
};

class RowModel : public KeyedListModel<Row> {
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole };
    using KeyedListModel::KeyedListModel;
    void setRows(QList<Row> rows) { replaceRows(std::move(rows)); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row *row = rowAt(index);
        if (!row)
            return {};
        return role == IdRole ? row->id : role == NameRole ? row->name : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return {{IdRole, "id"}, {NameRole, "name"}}; }

protected:
    QString keyOf(const Row &row) const override { return row.id; }
};

// One row per id, each named after its id.
QList<Row> rowsOf(const QStringList &ids)
{
    QList<Row> rows;
    for (const QString &id : ids)
        rows << Row{id, QStringLiteral("n") + id};
    return rows;
}

} // namespace

class TstKeyedListModel : public QObject {
    Q_OBJECT
private slots:
    // The same ids in the same order: only the row that changed says so, and nothing is reset,
    // so a view keeps its delegates.
    void sameIdsUpdateInPlace()
    {
        RowModel model;
        model.setRows(rowsOf({"a", "b", "c"}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &RowModel::countChanged);

        QList<Row> next = rowsOf({"a", "b", "c"});
        next[1].name = QStringLiteral("Bea");
        model.setRows(next);

        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>().row(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(count.size(), 0);
        const int nameRole = model.roleNames().key("name");
        QCOMPARE(model.data(model.index(1), nameRole).toString(), QStringLiteral("Bea"));
        QCOMPARE(model.data(model.index(0), nameRole).toString(), QStringLiteral("na"));

        model.setRows(next); // the same rows again: nothing to say
        QCOMPARE(changed.size(), 1);
    }

    void otherIdsMoveRows_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("moved");
        QTest::newRow("one replaced") << QStringList{"a", "x", "c"} << 1 << 1 << 0;
        QTest::newRow("reordered") << QStringList{"c", "b", "a"} << 0 << 0 << 2;
        QTest::newRow("one more") << QStringList{"a", "b", "c", "d"} << 0 << 1 << 0;
        QTest::newRow("one at the top") << QStringList{"z", "a", "b", "c"} << 0 << 1 << 0;
        QTest::newRow("two gone") << QStringList{"b"} << 2 << 0 << 0;
        QTest::newRow("emptied, one range") << QStringList{} << 1 << 0 << 0;
    }
    // Other ids: the rows that went, came or moved say so, one by one, and nothing is reset.
    void otherIdsMoveRows()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, moved);
        RowModel model;
        model.setRows(rowsOf({"a", "b", "c"}));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy count(&model, &RowModel::countChanged);

        model.setRows(rowsOf(ids));

        QCOMPARE(reset.size(), 0);
        QCOMPARE(removes.size(), removed);
        QCOMPARE(inserts.size(), inserted);
        QCOMPARE(moves.size(), moved);
        QCOMPARE(count.size(), ids.size() != 3 ? 1 : 0);
        QCOMPARE(model.rowCount(), int(ids.size()));
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(model.rows().at(i).id, ids.at(i));
    }

    // Any sequence of sets: the model holds each set in order, a row that stays keeps its
    // persistent index (what a view's delegate and a screen reader's place hang on), and the
    // model's signals are consistent throughout.
    void anySequenceEndsAsTheSet()
    {
        RowModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const QStringList pool{"a", "b", "c", "d", "e", "f", "g"};
        QRandomGenerator random(7);
        for (int round = 0; round < 300; ++round) {
            QStringList ids = pool;
            std::shuffle(ids.begin(), ids.end(), random);
            ids = ids.mid(0, int(random.bounded(pool.size() + 1)));
            const bool repeats = !ids.isEmpty() && random.bounded(10) == 0; // now and then a set that repeats an id
            if (repeats)
                ids.append(ids.first());
            const QList<Row> before = model.rows();
            QList<QPersistentModelIndex> kept;
            for (int i = 0; i < model.rowCount(); ++i)
                kept << QPersistentModelIndex(model.index(i));
            QList<Row> next = rowsOf(ids);
            if (!next.isEmpty())
                next.first().name = QString::number(round);
            model.setRows(next);
            QCOMPARE(model.rows(), next);
            QStringList seen;
            for (int i = 0; i < kept.size() && !repeats; ++i) {
                // a row stays when its id does, its first copy only
                const QString id = before.at(i).id;
                QCOMPARE(kept.at(i).isValid(), ids.contains(id) && !seen.contains(id));
                seen << id;
                if (kept.at(i).isValid())
                    QCOMPARE(model.rows().at(kept.at(i).row()).id, id);
            }
        }
    }

    // Ids that repeat cannot be matched: one reset, then the rows as given.
    void repeatedIdsReset()
    {
        RowModel model;
        model.setRows(rowsOf({"a", "b"}));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRows(rowsOf({"a", "a", "b"}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 3);
        // and the next set of unique ids leaves no second copy behind
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows(rowsOf({"a", "b"}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rows(), rowsOf({"a", "b"}));
    }
};

QTEST_GUILESS_MAIN(TstKeyedListModel)
#include "tst_keyed_list_model.moc"
