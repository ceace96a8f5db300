/*
 * Turns camera frames, image files and clipboard images into at most one detected() signal. Frames
 * are decoded on a worker thread and their result comes back through a future watcher, while
 * pictures are decoded in the calling thread; both end in accept(), which sets m_handled. That
 * flag is never cleared here, so another scan needs a new reader.
 */
#include "features/qr/presentation/scanner/qr_scan_reader.h"

#include "features/qr/data/qr_image_decoder.h"

#include <QCoreApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QImage>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QtConcurrent/QtConcurrentRun>

namespace brindle {

QrScanReader::QrScanReader(QObject *parent) : QObject(parent) {}

bool QrScanReader::cameraAvailable() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QrScanReader::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    // Without this the old sink's frames would keep arriving beside the new one's. A sink already
    // destroyed reads as null and is skipped.
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (m_sink)
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &QrScanReader::onFrame);
    Q_EMIT videoSinkChanged();
}

void QrScanReader::onFrame(const QVideoFrame &frame)
{
    if (m_handled || m_decoding || !frame.isValid())
        return; // frames that arrive while one is decoded are skipped
    m_decoding = true;
    auto *watcher = new QFutureWatcher<std::optional<QString>>(this);
    // Connected before the future is set, so a quick decode cannot finish unnoticed. The watcher
    // is a child of the reader, so no result is delivered once the reader is gone.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        m_decoding = false;
        accept(watcher->result());
        watcher->deleteLater();
    });
    // The frame is captured by value because the signal's reference does not outlast this call.
    watcher->setFuture(QtConcurrent::run([frame] {
        QVideoFrame copy = frame;
        return firstRawValue(decodeQrCodes(copy.toImage()));
    }));
}

void QrScanReader::accept(const std::optional<QString> &text)
{
    // Checked again here: a picture may have been read while a frame was still being decoded, and
    // that frame's code must be dropped.
    if (m_handled || !text)
        return;
    // Set before the signal, which also notifies `handled`, so listeners already read true.
    m_handled = true;
    Q_EMIT detected(*text);
}

QString QrScanReader::readImage(const QImage &image, const QString &nothingText)
{
    if (m_handled)
        return QString();
    const auto text = firstRawValue(decodeQrCodes(image));
    if (!text)
        return nothingText;
    accept(text);
    return QString();
}

QUrl QrScanReader::pictureFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The platform can name a pictures folder that does not exist, hence the check on disk.
    return QUrl::fromLocalFile(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
}

QString QrScanReader::readImageFile(const QUrl &file)
{
    const QImage image(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (image.isNull())
        return QCoreApplication::translate("QrScanReader", "No se pudo abrir la imagen.");
    return readImage(image, QCoreApplication::translate("QrScanReader", "No se encontró un código QR en la imagen."));
}

QString QrScanReader::readClipboard()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return QCoreApplication::translate("QrScanReader", "El portapapeles no tiene una imagen.");
    return readImage(image, QCoreApplication::translate("QrScanReader", "No se encontró un código QR en la imagen del portapapeles."));
}

} // namespace brindle
