#pragma once

#include <QByteArrayList>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QTimer>

namespace brindle {

// An NMEA log played as a live receiver would send it: fix after fix at the log's own pace, round
// and round for as long as the device is open. Each sentence is stamped with the time it is sent,
// so a reader sees a receiver that is standing there now, not a recording that ended.
class NmeaReplayDevice final : public QIODevice {
    Q_OBJECT
public:
    explicit NmeaReplayDevice(const QByteArray &log, QObject *parent = nullptr);

    // Whether the log holds at least one sentence with a time.
    bool hasFixes() const { return !m_fixes.isEmpty(); }

    bool isSequential() const override { return true; }
    bool open(OpenMode mode) override;
    void close() override;
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }
    bool canReadLine() const override { return m_pending.contains('\n') || QIODevice::canReadLine(); }

    // `body` (between "$" and "*") with its time, and its date where it has one, set to `at` (UTC).
    static QByteArray restamped(const QByteArray &body, const QDateTime &at);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Fix {
        QByteArrayList bodies;
        int delayMs = 1000; // until the next fix
    };
    void sendNext();

    QList<Fix> m_fixes;
    qsizetype m_next = 0;
    QDateTime m_lastStamp;
    QByteArray m_pending;
    QTimer m_timer;
};

} // namespace brindle
