#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <cmath>
#include <memory>

// the components' module, from the app's library
Q_IMPORT_QML_PLUGIN(Brindle_UiPlugin)

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kText = 4.5;      // body text
constexpr double kLargeBold = 3.0; // bold text of 14 pt (18.67 px) and more
constexpr double kShape = 3.0;     // a chip's outline, an icon, a control's state against its page

} // namespace

// The theme's colours in the pairs the screens draw them in, read from the theme itself.
class TstThemeContrast : public QObject {
    Q_OBJECT
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_scope;

    QColor colour(const QString &expression)
    {
        QQmlExpression e(qmlContext(m_scope.get()), m_scope.get(), expression);
        const QVariant v = e.evaluate();
        if (e.hasError())
            qWarning() << e.error();
        return v.value<QColor>();
    }

private slots:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent c(&m_engine);
        c.setData("import QtQuick\nimport Brindle.Ui\nQtObject {}", QUrl(QStringLiteral("qrc:/contrast.qml")));
        m_scope.reset(c.create());
        QVERIFY2(m_scope, qPrintable(c.errorString()));
    }

    void pairsReachTheirMinimum_data()
    {
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");
        QTest::addColumn<double>("minimum");
        auto pair = [](const char *fg, const char *bg, double min) {
            QTest::addRow("%s on %s", fg, bg) << QString::fromLatin1(fg) << QString::fromLatin1(bg) << min;
        };
        for (const char *page : {"\"white\"", "Theme.pageGrey"}) {
            pair("Theme.text", page, kText);
            pair("Theme.textMuted", page, kText); // also the placeholders
            pair("Theme.primaryText", page, kText);
            pair("Theme.error", page, kText);
            pair("Theme.success", page, kText);
            pair("Theme.danger", page, kText);
            pair("Theme.textFaint", page, kShape); // idle marks, an off switch's track, an empty box
            pair("Theme.focusMark", page, kShape);
            for (const char *tone : {"pending", "inProgress", "completed", "blocked"})
                pair(qPrintable(QStringLiteral("Theme.statusColour(\"%1\")").arg(QLatin1String(tone))), page, kShape);
        }
        // marks drawn on white cards, bars and fields only
        pair("Theme.primary", "\"white\"", kShape);
        pair("Theme.successBright", "\"white\"", kShape);
        pair("Theme.accentBlue", "\"white\"", kShape); // the position on the site plan
        // marks and labels on the pale orange tiles and pressed fills
        for (const char *tint : {"Theme.lightOrange", "Theme.primaryPressed", "Theme.progressContainer"})
            pair("Theme.primaryText", tint, kText);
        pair("Theme.danger", "Theme.dangerContainer", kText);
        pair("Theme.primaryContainerText", "Theme.primaryContainer", kText);
        pair("Theme.errorContainerText", "Theme.errorContainer", kText);
        // white labels on filled shapes
        pair("\"white\"", "Theme.error", kText);
        pair("\"white\"", "Theme.danger", kText);
        pair("\"white\"", "Theme.badgeDark", kText);
        pair("\"white\"", "Theme.primaryText", kText);
        // primary buttons: the brand orange with large bold white text
        pair("\"white\"", "Theme.primary", kLargeBold);
        pair("\"white\"", "Theme.primaryDark", kLargeBold);
        for (const char *tone : {"neutral", "error", "success", "request"}) {
            const QString bar = QStringLiteral("Theme.barColour(\"%1\")").arg(QLatin1String(tone));
            pair("\"white\"", qPrintable(bar), kText);
            pair(qPrintable(QStringLiteral("Theme.barActionColour(\"%1\")").arg(QLatin1String(tone))), qPrintable(bar), kText);
        }
        for (const char *tone : {"pending", "inProgress", "completed", "blocked"})
            pair(qPrintable(QStringLiteral("Theme.statusColour(\"%1\")").arg(QLatin1String(tone))),
                 qPrintable(QStringLiteral("Theme.statusBackground(\"%1\")").arg(QLatin1String(tone))), kText);
    }
    void pairsReachTheirMinimum()
    {
        QFETCH(QString, foreground);
        QFETCH(QString, background);
        QFETCH(double, minimum);
        const QColor fg = colour(foreground), bg = colour(background);
        QVERIFY(fg.isValid() && bg.isValid());
        QVERIFY2(contrast(fg, bg) >= minimum,
                 qPrintable(QStringLiteral("%1 on %2: %3:1, needs %4:1")
                                .arg(fg.name(), bg.name()).arg(contrast(fg, bg), 0, 'f', 2).arg(minimum)));
    }

    // The formula itself, on known values.
    void formula()
    {
        QCOMPARE(contrast(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrast(QColor(0x77, 0x77, 0x77), Qt::white) > 4.47, true);
        QCOMPARE(contrast(QColor(0x77, 0x77, 0x77), Qt::white) < 4.49, true);
    }
};

QTEST_MAIN(TstThemeContrast)
#include "tst_theme_contrast.moc"
