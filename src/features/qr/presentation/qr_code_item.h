#pragma once

#include "features/qr/data/qr_encoder.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// A QR code drawn module by module on pixel edges (never a scaled bitmap), black on transparent,
// with a quiet margin around it.
class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int quietMargin READ quietMargin WRITE setQuietMargin NOTIFY quietMarginChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY textChanged)
public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int quietMargin() const { return m_margin; }
    void setQuietMargin(int margin);
    bool isValid() const { return m_matrix.has_value(); }

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void quietMarginChanged();

private:
    QString m_text;
    int m_margin = 10;
    std::optional<QrMatrix> m_matrix;
};

} // namespace brindle
