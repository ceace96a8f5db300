/*
 * Serves PNG pictures from the application's resources to QML through an image provider. A request
 * passes a name check, then the opening of the resource, then a decode that shrinks the picture
 * when a smaller size is asked for. A failure at one of these steps logs a warning and yields a
 * null image.
 */
#include "app/bundled_images.h"

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRegularExpression>

#include <algorithm>

Q_LOGGING_CATEGORY(lcBundledImages, "brindle.images")

namespace brindle {

namespace {

class BundledImageProvider : public QQuickImageProvider {
public:
    BundledImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        const QImage image = read(id, requestedSize);
        if (size)
            *size = image.size();
        return image;
    }

private:
    static QImage read(const QString &id, const QSize &requestedSize)
    {
        // A plain file name: nothing outside the images folder can be named.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+\\.png$"));
        // "logo_2.png" passes; a slash, a second dot or an upper-case extension does not.
        if (!plainName.match(id).hasMatch()) {
            qCWarning(lcBundledImages) << "not a bundled image name:" << id;
            return {};
        }
        QFile file(QStringLiteral(":/assets/images/") + id);
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcBundledImages) << "no bundled image" << id;
            return {};
        }
        QImageReader reader(&file, "png");
        reader.setAutoDetectImageFormat(false); // no plugin is asked
        // As Image's sourceSize does: scaled down to fit, never up; a zero side follows the other.
        const QSize full = reader.size();
        // A header that cannot be read gives an invalid size. Scaling is then skipped, which also
        // avoids dividing by zero, and read() below reports the error.
        if (full.isValid() && !full.isEmpty() && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
            // 1e9 means no limit from that side. A 400 x 200 picture asked for at 100 x 0 gives w
            // = 0.25 and h = 1e9, so the factor is 0.25 and the result 100 x 50.
            const qreal w = requestedSize.width() > 0 ? qreal(requestedSize.width()) / full.width() : 1e9;
            const qreal h = requestedSize.height() > 0 ? qreal(requestedSize.height()) / full.height() : 1e9;
            const qreal factor = std::min({w, h, qreal(1)});
            if (factor < 1)
                reader.setScaledSize(QSize(qMax(1, qRound(full.width() * factor)), qMax(1, qRound(full.height() * factor))));
        }
        QImage image = reader.read();
        if (image.isNull())
            qCWarning(lcBundledImages) << "bundled image" << id << "could not be read:" << reader.errorString();
        return image;
    }
};

} // namespace

void installBundledImages(QQmlEngine &engine)
{
    // The engine takes ownership of the provider, so it is not deleted here.
    engine.addImageProvider(QStringLiteral("bundled"), new BundledImageProvider);
}

} // namespace brindle
