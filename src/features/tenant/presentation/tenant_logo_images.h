#pragma once

#include <QImage>
#include <QMutex>
#include <QString>

#include <memory>

class QQmlEngine;

namespace brindle {

// The tenant's logo as the app fetched it, for QML as "image://tenantlogo/<n>": QML never loads
// a logo from its URL, so every byte of it passes the client's cap and redirect rule. The image
// provider reads it on QML's loading thread.
class TenantLogoImages {
public:
    // The source that names `image`; a new image gets a new one, so an Image shows it.
    QString put(const QImage &image);
    // The image `id` names; null once another has replaced it.
    QImage image(const QString &id) const;
    // The last image put; null before the first.
    QImage latest() const;

private:
    mutable QMutex m_mutex;
    QString m_id;
    QImage m_image;
    quint64 m_next = 1;
};

// Serves `images` as "image://tenantlogo/…", scaled down to the size asked for.
void installTenantLogos(QQmlEngine &engine, std::shared_ptr<const TenantLogoImages> images);

} // namespace brindle
