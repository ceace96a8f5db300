#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace brindle {

// Reads one QR code for the scanner screen: from the camera's frames (decoded off the UI thread,
// one frame at a time, so the preview never waits), from an image file, or from the clipboard.
// The first code with a raw value is reported once; everything after it is ignored.
class QrScanReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(bool cameraAvailable READ cameraAvailable CONSTANT)
    Q_PROPERTY(bool handled READ handled NOTIFY detected)
    // Where a picture of the code is looked for first: the pictures folder, or home without one.
    Q_PROPERTY(QUrl pictureFolder READ pictureFolder CONSTANT)
public:
    explicit QrScanReader(QObject *parent = nullptr);

    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    bool cameraAvailable() const;
    bool handled() const { return m_handled; }
    static QUrl pictureFolder();

    // Returns a text to show when the picture held no code (empty when one was read).
    Q_INVOKABLE QString readImageFile(const QUrl &file);
    Q_INVOKABLE QString readClipboard();

signals:
    void videoSinkChanged();
    void detected(const QString &text);

private:
    void onFrame(const QVideoFrame &frame);
    QString readImage(const QImage &image, const QString &nothingText);
    void accept(const std::optional<QString> &text);

    QPointer<QVideoSink> m_sink;
    bool m_decoding = false;
    bool m_handled = false;
};

} // namespace brindle
