#include "core/util/row_list_model.h"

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

    void otherIdsReset_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("countChanges");
        QTest::newRow("one replaced") << QStringList{"a", "x", "c"} << false;
        QTest::newRow("reordered") << QStringList{"c", "b", "a"} << false;
        QTest::newRow("one more") << QStringList{"a", "b", "c", "d"} << true;
        QTest::newRow("emptied") << QStringList{} << true;
    }
    // Any other ids: one reset with the new rows, and the count notifies only when it moved.
    void otherIdsReset()
    {
        QFETCH(QStringList, ids);
        QFETCH(bool, countChanges);
        RowListModel model({"id", "name"});
        model.setRows(rowsOf({"a", "b", "c"}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &RowListModel::countChanged);

        model.setRows(rowsOf(ids));

        QCOMPARE(reset.size(), 1);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(count.size(), countChanges ? 1 : 0);
        QCOMPARE(model.rowCount(), int(ids.size()));
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(model.get(i).value(QStringLiteral("id")).toString(), ids.at(i));
    }
};

QTEST_GUILESS_MAIN(TstRowListModel)
#include "tst_row_list_model.moc"
