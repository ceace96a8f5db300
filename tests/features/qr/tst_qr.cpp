/*
 * Checks the stages of a QR check-in one by one: the token derived from a moment and a secret, the
 * link that carries a check-in point id with that token, and the reading of such a link out of a
 * picture. Each stage is called directly with fixed input, and the class has no fields, so no test
 * depends on another. A slot ending in _data fills the table that its namesake then runs through,
 * once per row. Links are built and parsed back to show that the two directions agree.
 */
#include "core/crypto/totp.h"
#include "core/qr/qr_check_in_payload.h"
#include "features/qr/data/qr_image_decoder.h"

#include <QImage>
#include <QtTest>

#include "support/qr_image.h"

using namespace brindle;

using test::qrImage;

class TstQr : public QObject {
    Q_OBJECT
private slots:
    // Vectors computed independently with Python's hmac over the decimal window text.
    void totpVectors_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QString>("token");
        const QDateTime midnight(QDate(2026, 12, 15), QTime(0, 0), Qt::UTC);
        // Shared by the rows whose times fall in one ten-second window, since the token may depend
        // on the window but not on the moment inside it.
        const QString first = "42c04e2fda8318043bd32a0b43e26aa0d1cce5229420c68bbf9e2d1426d58cf3";
        QTest::newRow("window start") << midnight << QByteArray("demo-secret") << first;
        // Windows include their start and exclude their end: 9999 ms after midnight still gives
        // the first token, while 10 s after it gives the next one.
        QTest::newRow("window end") << midnight.addMSecs(9999) << QByteArray("demo-secret") << first;
        QTest::newRow("next window") << midnight.addSecs(10) << QByteArray("demo-secret")
                                     << "d8f0a7cbefeeebc6d4ad3166b9a0a427613c57b06390c9c858d196d60cf35641";
        // toLocalTime() changes only how the instant is expressed, so the result must not depend
        // on the time zone of the machine running the test.
        QTest::newRow("same instant in local time") << midnight.toLocalTime().addMSecs(5000) << QByteArray("demo-secret") << first;
        // HMAC hashes a key longer than the hash's block before using it, a path the short secrets
        // never take.
        QTest::newRow("key longer than a block") << midnight << QByteArray(100, 'k')
                                                 << "9ad49d22c8adeb7d4bae9d2c0609f12707d27dac4a1a6e95276b0d6578644121";
        QTest::newRow("the epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC) << QByteArray("s")
                                   << "6378380f77bca1cb01a32087f879f28d37bd4acbd8a9532b8115d074c1a173f1";
    }
    void totpVectors()
    {
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, secret);
        QFETCH(QString, token);
        QCOMPARE(Totp::generate(time, secret), token);
    }

    void totpWindowsBeforeTheEpochRoundDown()
    {
        // Plain integer division would turn -1 / 10000 into 0 and merge the windows on both sides
        // of the epoch. Rounding down puts -10000 to -1 in window -1, and -10001 in window -2.
        QCOMPARE(Totp::window(QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC)), -1);
        QCOMPARE(Totp::window(QDateTime::fromMSecsSinceEpoch(-10000, Qt::UTC)), -1);
        QCOMPARE(Totp::window(QDateTime::fromMSecsSinceEpoch(-10001, Qt::UTC)), -2);
    }

    void tryParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("point"); // empty: none
        QTest::addColumn<QString>("token");
        QTest::newRow("the host's link") << "brindle://attendance/checkin?p=cp-1&t=ab12" << "cp-1" << "ab12";
        QTest::newRow("white space and a line break") << "  brindle://attendance/checkin?p=cp-1&t=ab12\n" << "cp-1" << "ab12";
        QTest::newRow("scheme in capitals") << "BRINDLE://attendance/checkin?p=cp-1&t=ab12" << "cp-1" << "ab12";
        // With three slashes "attendance" is the first path segment; with two it is the host. Both
        // spellings must lead to the same payload.
        QTest::newRow("empty host") << "brindle:///attendance/checkin?p=cp-1&t=ab12" << "cp-1" << "ab12";
        QTest::newRow("extra segments") << "brindle://x/attendance/checkin/now?p=cp-1&t=ab12" << "cp-1" << "ab12";
        // A bare + reads as a space and %2B as a plus. The escaped & in t must be decoded only
        // after the query is split, or it would end the value.
        QTest::newRow("form decoding") << "brindle://attendance/checkin?p=a%2Bb+c&t=%26%25" << "a+b c" << "&%";
        QTest::newRow("token not hex") << "brindle://attendance/checkin?p=cp-1&t=zz" << "cp-1" << "zz";
        QTest::newRow("web link") << "https://attendance/checkin?p=cp-1&t=ab12" << "" << "";
        QTest::newRow("no t") << "brindle://attendance/checkin?p=cp-1" << "" << "";
        QTest::newRow("empty p") << "brindle://attendance/checkin?p=&t=ab12" << "" << "";
        QTest::newRow("check-in with a hyphen") << "brindle://attendance/check-in?p=cp-1&t=ab12" << "" << "";
        QTest::newRow("plain text") << "hola :: mundo" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        // The limit of 256 characters applies to p and t separately, so one overlong value is
        // enough to refuse the link.
        QTest::newRow("p too long") << "brindle://attendance/checkin?p=" + QString(257, 'a') + "&t=ab" << "" << "";
        QTest::newRow("t too long") << "brindle://attendance/checkin?p=cp&t=" + QString(257, 'a') << "" << "";
        QTest::newRow("256 is fine") << "brindle://attendance/checkin?p=cp&t=" + QString(256, 'a') << "cp" << QString(256, 'a');
    }
    void tryParse()
    {
        QFETCH(QString, text);
        QFETCH(QString, point);
        QFETCH(QString, token);
        const auto payload = QrCheckInPayload::tryParse(text);
        // An empty point marks a row that must be refused; there is no payload to compare, so the
        // test ends here.
        if (point.isEmpty()) {
            QVERIFY(!payload);
            return;
        }
        QVERIFY(payload);
        QCOMPARE(payload->checkInPointId, point);
        QCOMPARE(payload->token, token);
    }

    // The host's link carries any id back unchanged; today's ids and hex tokens are not altered.
    void linkRoundTrip()
    {
        QCOMPARE(QrCheckInPayload::link("cp-cedis-anden", "ab12"), QStringLiteral("brindle://attendance/checkin?p=cp-cedis-anden&t=ab12"));
        // Each id holds a character with a meaning of its own in a query. Unescaped, "x&t=evil"
        // would bring in a second t and cut the id down to "x".
        for (const QString &id : {QStringLiteral("a+b"), QStringLiteral("x&t=evil"), QStringLiteral("100%"), QStringLiteral("sp ace")}) {
            const auto back = QrCheckInPayload::tryParse(QrCheckInPayload::link(id, "ab12"));
            QVERIFY2(back, qPrintable(id));
            QCOMPARE(back->checkInPointId, id);
            QCOMPARE(back->token, QStringLiteral("ab12"));
        }
    }

    void decodesRealImages()
    {
        const QByteArray link = "brindle://attendance/checkin?p=cp-cedis-anden&t=42c04e2f";
        QCOMPARE(firstRawValue(decodeQrCodes(qrImage(link))), std::optional<QString>(QString::fromLatin1(link)));
        // a screenshot is rarely pixel-perfect: scaled down smoothly and greyed
        const QImage shot = qrImage(link).scaled(300, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(firstRawValue(decodeQrCodes(shot)), std::optional<QString>(QString::fromLatin1(link)));
        QVERIFY(decodeQrCodes(QImage()).isEmpty());
        QImage blank(200, 200, QImage::Format_RGB32);
        // A QImage built from a size has uninitialised pixels, so it must be filled before it
        // counts as blank.
        blank.fill(Qt::white);
        QVERIFY(decodeQrCodes(blank).isEmpty());
    }

    void firstRawValueSkipsEmptyCodes()
    {
        using Codes = QList<std::optional<QString>>;
        QCOMPARE(firstRawValue(Codes{std::nullopt, QStringLiteral("b")}), std::optional<QString>("b"));
        // QString() is a present but empty value, unlike std::nullopt; both are passed over, and
        // the first code with text wins even when others follow.
        QCOMPARE(firstRawValue(Codes{QString(), QStringLiteral("b"), QStringLiteral("c")}), std::optional<QString>("b"));
        QCOMPARE(firstRawValue(Codes{QString(), std::nullopt}), std::nullopt);
        QCOMPARE(firstRawValue(Codes{QStringLiteral("  raw ")}), std::optional<QString>("  raw ")); // unchanged
    }
};

QTEST_MAIN(TstQr)
#include "tst_qr.moc"
