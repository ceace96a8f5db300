#pragma once

#include <QAbstractItemModelTester>
#include <QList>
#include <QStringList>
#include <QtTest>

namespace brindle::test {

// What a screen's list goes through, as the keys it shows in turn: filled, changed in each way a
// reload changes it, emptied. "b'" is row b with new contents.
inline void keyedListSteps()
{
    QTest::addColumn<QList<QStringList>>("steps");
    QTest::newRow("filled and emptied") << QList<QStringList>{{"a", "b", "c"}, {}};
    QTest::newRow("rows inserted") << QList<QStringList>{{"b", "d"}, {"a", "b", "c", "d", "e"}, {}};
    QTest::newRow("rows removed") << QList<QStringList>{{"a", "b", "c", "d", "e"}, {"b", "d"}, {}};
    QTest::newRow("rows moved") << QList<QStringList>{{"a", "b", "c", "d"}, {"d", "a", "c", "b"}, {}};
    QTest::newRow("rows changed") << QList<QStringList>{{"a", "b", "c"}, {"a'", "b", "c'"}, {"a", "b", "c"}, {}};
    QTest::newRow("all at once") << QList<QStringList>{{"a", "b", "c", "d"}, {"e", "d", "b'", "f"}, {"f", "a"}, {}};
    QTest::newRow("a key twice") << QList<QStringList>{{"a", "b"}, {"b", "a", "b"}, {"a"}, {}};
}

// Shows each step of keyedListSteps() through `show`, the model's own setter, with rows made by
// `makeRow(key, name)`, the name being the step's word ("b'"). The model must stay consistent
// for QAbstractItemModelTester throughout and read back each step's keys and names by role.
template<typename Model, typename Row, typename MakeRow>
void walkKeyedList(Model &model, void (Model::*show)(QList<Row>), MakeRow makeRow, int keyRole, int nameRole)
{
    QFETCH(QList<QStringList>, steps);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const QStringList &step : steps) {
        QList<Row> rows;
        QStringList keys;
        for (const QString &name : step) {
            keys << QString(name).remove(u'\'');
            rows << makeRow(keys.last(), name);
        }
        (model.*show)(rows);
        QStringList shownKeys, shownNames;
        for (int row = 0; row < model.rowCount(); ++row) {
            shownKeys << model.data(model.index(row, 0), keyRole).toString();
            shownNames << model.data(model.index(row, 0), nameRole).toString();
        }
        QCOMPARE(shownKeys, keys);
        QCOMPARE(shownNames, step);
    }
}

} // namespace brindle::test
