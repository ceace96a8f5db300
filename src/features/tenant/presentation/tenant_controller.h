#pragma once

#include "core/error/user_error_sink.h"
#include "core/network/input_limits.h"
#include "features/tenant/data/tenant_config_service.h"
#include "features/tenant/presentation/tenant_logo_images.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brindle {

// The tenant screens' logic: the entry page's continue, the sign-in card's brand (its logo
// fetched here and handed to QML through `logos`), and the settings sheet's save.
class TenantController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the App root")
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString slug READ slug NOTIFY changed)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY changed)
    Q_PROPERTY(QString tenantName READ tenantName NOTIFY changed)
    // The longest access ID there can be: the fields stop there.
    Q_PROPERTY(int accessIdMaxLength READ accessIdMaxLength CONSTANT)
    // The logo's picture once fetched ("image://tenantlogo/…"), empty until then.
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(bool logoFailed READ logoFailed NOTIFY changed)
public:
    TenantController(std::shared_ptr<TenantConfigService> service, std::shared_ptr<TenantLogoImages> logos,
                     std::weak_ptr<UserErrorSink> errors, QObject *parent = nullptr);

    bool isBusy() const { return m_busy; }
    QString error() const { return m_error; }
    QString slug() const { return m_slug; }
    QString logoUrl() const { return m_logoUrl; }
    QString tenantName() const { return m_tenantName; }
    static int accessIdMaxLength() { return inputLimits::accessId; }
    QString logoSource() const { return m_logoSource; }
    bool logoFailed() const { return m_logoFailed; }

    Q_INVOKABLE void resetForm();
    Q_INVOKABLE void continueWith(const QString &text);
    Q_INVOKABLE void loadAssets();
    Q_INVOKABLE void saveSettings(const QString &text);

    // The tasks behind the invokables, for tests.
    // Settings save: the text of a logo lookup that failed.
    static QString logoFailureText(const Failure &failure);
    QCoro::Task<> continueTask(QString text);
    QCoro::Task<> loadAssetsTask();
    QCoro::Task<> saveSettingsTask(QString text);

signals:
    void changed();
    void entryCompleted();
    void settingsClosed();

private:
    void setBusy(bool busy, const QString &error = {});
    QCoro::Task<> loadLogoTask(QString url, quint64 request);

    std::shared_ptr<TenantConfigService> m_service;
    std::shared_ptr<TenantLogoImages> m_logos;
    std::weak_ptr<UserErrorSink> m_errors;
    bool m_busy = false;
    QString m_error;
    QString m_slug, m_logoUrl, m_tenantName;
    QString m_logoFrom, m_logoSource; // the URL of the logo shown or on its way, and its picture
    bool m_logoFailed = false;
    quint64 m_logoRequest = 0;
};

} // namespace brindle
