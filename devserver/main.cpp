/*
 * Runs the development back end as a console program: command line options and environment
 * variables fill a DevServerSettings, a DevServer is built from it, its clock is shifted if asked,
 * and after start() the program stays in Qt's event loop. An exception while building or starting
 * goes to stderr and ends the program with code 1. Status lines go to stdout, where other tools
 * can read them.
 */
#include "dev_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace brindle::dev;

int main(int argc, char *argv[])
{
    // Comes first because the parser's process() and the event loop need an application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brindle-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local development back end for Brindle GO."));
    parser.addHelpOption();
    QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Address to listen on."), QStringLiteral("ip"),
                               QStringLiteral("127.0.0.1"));
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."), QStringLiteral("port"),
                            QStringLiteral("8787"));
    QCommandLineOption allow(QStringLiteral("allow-non-loopback"), QStringLiteral("Allow a non-loopback address."));
    QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Keep records in this SQLite file (default: memory)."),
                          QStringLiteral("file"));
    QCommandLineOption tokenKey(QStringLiteral("token-key"),
                                QStringLiteral("HS256 key of access tokens (or BRINDLE_DEV_TOKEN_KEY; default: the database "
                                               "file's own, made at random on its first start, or one made for this run)."),
                                QStringLiteral("key"));
    QCommandLineOption adminToken(QStringLiteral("admin-token"),
                                  QStringLiteral("Token that /__admin/* requires in X-Admin-Token (or BRINDLE_DEV_ADMIN_TOKEN; "
                                                 "default: made at random and printed)."),
                                  QStringLiteral("token"));
    QCommandLineOption qrSecret(QStringLiteral("qr-secret"),
                                QStringLiteral("Also accept QR codes signed with this shared secret (or BRINDLE_QR_SHARED_SECRET)."), QStringLiteral("secret"));
    QCommandLineOption clockOffset(QStringLiteral("clock-offset"),
                                   QStringLiteral("Keep the back end's clock this many seconds off the machine's."),
                                   QStringLiteral("seconds"), QStringLiteral("0"));
    parser.addOptions({address, port, allow, db, tokenKey, adminToken, qrSecret, clockOffset});
    // Ends the program right here on --help or an unknown option, so no server is built then.
    parser.process(app);

    DevServerSettings settings;
    settings.address = QHostAddress(parser.value(address));
    settings.port = quint16(parser.value(port).toUInt());
    settings.allowNonLoopback = parser.isSet(allow);
    settings.dbFile = parser.value(db);
    // An option on the command line wins over its environment variable, even when its value is
    // empty. With neither, qgetenv() gives an empty array, which the lines below count as not
    // given.
    settings.tokenKey = parser.isSet(tokenKey) ? parser.value(tokenKey).toUtf8() : qgetenv("BRINDLE_DEV_TOKEN_KEY");
    settings.qrSecret = parser.isSet(qrSecret) ? parser.value(qrSecret).toUtf8() : qgetenv("BRINDLE_QR_SHARED_SECRET");
    settings.adminToken = parser.isSet(adminToken) ? parser.value(adminToken).toUtf8() : qgetenv("BRINDLE_DEV_ADMIN_TOKEN");
    // Tells where the key comes from, not the key itself. A non-empty key is looked at first, so
    // with both --token-key and --db set this prints "given".
    std::printf("brindle-devserver: token signing key: %s\n",
                !settings.tokenKey.isEmpty() ? "given"
                : settings.dbFile.isEmpty()  ? "made at random for this run"
                                             : "the database file's own (made at random on its first start)");
    std::printf("brindle-devserver: QR codes of the in-app QR host (shared secret): %s\n",
                settings.qrSecret.isEmpty() ? "refused" : "accepted");

    // Declared outside the try block so that the server lives until main() returns, and after app
    // so that it is destroyed before app.
    std::unique_ptr<DevServer> made;
    try {
        made = std::make_unique<DevServer>(settings);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "brindle-devserver: %s\n", e.what());
        return 1;
    }
    DevServer &server = *made;
    // Done before start(), so that the clock is already shifted when the server begins to listen.
    // Zero, the default, skips the call.
    if (const qint64 offset = parser.value(clockOffset).toLongLong())
        server.setClockOffset(offset);
    try {
        // An exception here skips the lines below, so the "listening" line is printed only after
        // start() has returned.
        const quint16 bound = server.start();
        // Tools that drive the faults read this line (the token changes at every start unless given).
        std::printf("brindle-devserver: admin token (header X-Admin-Token of /__admin/*): %s\n",
                    server.adminToken().constData());
        std::printf("brindle-devserver: listening on %s (storage: %s)\n", qPrintable(server.baseUrl().toString()),
                    settings.dbFile.isEmpty() ? "memory" : qPrintable(settings.dbFile));
        Q_UNUSED(bound);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "brindle-devserver: %s\n", e.what());
        return 1;
    }
    // Output to a pipe is usually held back in blocks: without this, a tool waiting for the token
    // or the address could see nothing while exec() runs.
    std::fflush(stdout);
    return app.exec();
}
