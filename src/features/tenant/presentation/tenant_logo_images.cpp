/*
 * Holds one logo picture in memory and serves it to QML under a numbered image URL. Storing and
 * loading may happen on different threads and meet only in the holder, whose mutex guards the
 * number and the picture together. The provider scales its own copy, so the stored picture keeps
 * its full size.
 */
#include "features/tenant/presentation/tenant_logo_images.h"

#include <QMutexLocker>
#include <QQmlEngine>
#include <QQuickImageProvider>

namespace brindle {

QString TenantLogoImages::put(const QImage &image)
{
    QMutexLocker lock(&m_mutex);
    m_id = QString::number(m_next++);
    m_image = image;
    return QStringLiteral("image://tenantlogo/") + m_id;
}

QImage TenantLogoImages::image(const QString &id) const
{
    QMutexLocker lock(&m_mutex);
    return id == m_id ? m_image : QImage();
}

QImage TenantLogoImages::latest() const
{
    QMutexLocker lock(&m_mutex);
    return m_image;
}

namespace {

class TenantLogoProvider : public QQuickImageProvider {
public:
    explicit TenantLogoProvider(std::shared_ptr<const TenantLogoImages> images)
        : QQuickImageProvider(QQuickImageProvider::Image), m_images(std::move(images))
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        QImage image = m_images->image(id);
        // As Image's sourceSize does: scaled down to fit, never up; a zero side follows the other.
        if (!image.isNull() && (requestedSize.width() > 0 || requestedSize.height() > 0)) {
            // A 400x200 logo asked for at 100x0 gets the bound 100x200; it is too wide for that,
            // so it becomes 100x50.
            const QSize bound(requestedSize.width() > 0 ? requestedSize.width() : image.width(),
                              requestedSize.height() > 0 ? requestedSize.height() : image.height());
            if (image.width() > bound.width() || image.height() > bound.height())
                image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (size)
            *size = image.size();
        return image;
    }

private:
    std::shared_ptr<const TenantLogoImages> m_images;
};

} // namespace

void installTenantLogos(QQmlEngine &engine, std::shared_ptr<const TenantLogoImages> images)
{
    // The engine takes ownership of the provider, and the provider's shared pointer keeps the
    // pictures alive as long as it may be asked for them.
    engine.addImageProvider(QStringLiteral("tenantlogo"), new TenantLogoProvider(std::move(images)));
}

} // namespace brindle
