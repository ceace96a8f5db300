#include <QtTest>
class T : public QObject { Q_OBJECT private slots: void a() {} };
QTEST_GUILESS_MAIN(T)
#include "tst_window_placement.moc"
