#include "features/qr/presentation/qr_code_item.h"

#include <QPainter>

#include <cmath>

namespace brindle {

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setFillColor(Qt::transparent);
}

void QrCodeItem::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_matrix = text.isEmpty() ? std::nullopt : encodeQr(text.toUtf8());
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::setQuietMargin(int margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    Q_EMIT quietMarginChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    if (!m_matrix)
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Module edges land on whole pixels, so every module is crisp even when the module size is
    // not a whole number of pixels.
    const double side = std::min(width(), height()) - 2.0 * m_margin;
    const double cell = side / m_matrix->size;
    auto edge = [&](int i) { return int(std::lround(m_margin + i * cell)); };
    for (int y = 0; y < m_matrix->size; ++y)
        for (int x = 0; x < m_matrix->size; ++x)
            if (m_matrix->at(x, y))
                painter->fillRect(QRect(QPoint(edge(x), edge(y)), QPoint(edge(x + 1) - 1, edge(y + 1) - 1)), Qt::black);
}

} // namespace brindle
