#include "core/util/row_list_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace brindle;

namespace {

// One row per id, each named after its id.
QList<QVariantMap> rowsOf(const QStringList &ids)
{
    QList<QVariantMap> rows;
    for (const QString &id : ids)
        rows << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("n") + id}};
    return rows;
}

} // namespace

class TstRowListModel : public QObject {
    Q_OBJECT
private slots:
    // The same ids in the same order: only the row that changed says so, and nothing is reset,
    // so a view keeps its delegates.
    void sameIdsUpdateInPlace()
    {
        RowListModel model({"id", "name"});
        model.setRows(rowsOf({"a", "b", "c"}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &RowListModel::countChanged);

        QList<QVariantMap> next = rowsOf({"a", "b", "c"});
        next[1].insert(QStringLiteral("name"), QStringLiteral("Bea"));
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
        RowListModel model({"id", "name"});
        model.setRows(rowsOf({"a", "b", "c"}));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy count(&model, &RowListModel::countChanged);

        model.setRows(rowsOf(ids));

        QCOMPARE(reset.size(), 0);
        QCOMPARE(removes.size(), removed);
        QCOMPARE(inserts.size(), inserted);
        QCOMPARE(moves.size(), moved);
        QCOMPARE(count.size(), ids.size() != 3 ? 1 : 0);
        QCOMPARE(model.rowCount(), int(ids.size()));
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(model.get(i).value(QStringLiteral("id")).toString(), ids.at(i));
    }

    // Any sequence of sets: the model holds each set in order, a row that stays keeps its
    // persistent index (what a view's delegate and a screen reader's place hang on), and the
    // model's signals are consistent throughout.
    void anySequenceEndsAsTheSet()
    {
        RowListModel model({"id", "name"});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList pool{"a", "b", "c", "d", "e", "f", "g"};
        QRandomGenerator random(7);
        for (int round = 0; round < 300; ++round) {
            QStringList ids = pool;
            std::shuffle(ids.begin(), ids.end(), random);
            ids = ids.mid(0, int(random.bounded(pool.size() + 1)));
            const bool repeats = !ids.isEmpty() && random.bounded(10) == 0; // now and then a set that repeats an id
            if (repeats)
                ids.append(ids.first());
            const QList<QVariantMap> before = model.rows();
            QList<QPersistentModelIndex> kept;
            for (int i = 0; i < model.rowCount(); ++i)
                kept << QPersistentModelIndex(model.index(i));
            QList<QVariantMap> next = rowsOf(ids);
            if (!next.isEmpty())
                next.first().insert(QStringLiteral("name"), QString::number(round));
            model.setRows(next);
            QCOMPARE(model.rows(), next);
            QStringList seen;
            for (int i = 0; i < kept.size() && !repeats; ++i) {
                // a row stays when its id does, its first copy only
                const QString id = before.at(i).value(QStringLiteral("id")).toString();
                QCOMPARE(kept.at(i).isValid(), ids.contains(id) && !seen.contains(id));
                seen << id;
                if (kept.at(i).isValid())
                    QCOMPARE(model.get(kept.at(i).row()).value(QStringLiteral("id")).toString(), id);
            }
        }
    }

    // Ids that repeat cannot be matched: one reset, then the rows as given.
    void repeatedIdsReset()
    {
        RowListModel model({"id", "name"});
        model.setRows(rowsOf({"a", "b"}));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRows(rowsOf({"a", "a", "b"}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 3);
        // and the next set of unique ids leaves no second copy behind
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf({"a", "b"}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rows(), rowsOf({"a", "b"}));
    }
};

QTEST_GUILESS_MAIN(TstRowListModel)
#include "tst_row_list_model.moc"
