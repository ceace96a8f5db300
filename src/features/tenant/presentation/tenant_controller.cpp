/*
 * Runs the tenant screens' requests as coroutines over the tenant service and publishes the
 * outcome as properties, all announced by one shared signal. The invokables only start a detached
 * task. Each task holds its own reference to the service and a guarded pointer to the controller,
 * which it checks after waiting and before it touches a member, since the controller may be gone
 * by then. Saving settings ends by reloading the stored brand, and that reload starts the logo's
 * download as a task of its own.
 */
#include "features/tenant/presentation/tenant_controller.h"

#include "core/async/detached.h"
#include "core/platform/secure_store.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcTenant, "brindle.tenant")

namespace brindle {

TenantController::TenantController(std::shared_ptr<TenantConfigService> service, std::shared_ptr<TenantLogoImages> logos,
                                   std::weak_ptr<UserErrorSink> errors, QObject *parent)
    : QObject(parent), m_service(std::move(service)), m_logos(std::move(logos)), m_errors(std::move(errors))
{
}

// The error defaults to an empty one, so a call that gives none also wipes the last message:
// starting a task clears what the previous one reported.
void TenantController::setBusy(bool busy, const QString &error)
{
    m_busy = busy;
    m_error = error;
    Q_EMIT changed();
}

void TenantController::resetForm()
{
    setBusy(false);
}

// The task takes the text by value, because the caller's reference need not last until the
// coroutine resumes.
void TenantController::continueWith(const QString &text)
{
    runDetached(continueTask(text), this, m_errors);
}

void TenantController::loadAssets()
{
    runDetached(loadAssetsTask(), this, m_errors);
}

void TenantController::saveSettings(const QString &text)
{
    runDetached(saveSettingsTask(text), this, m_errors);
}

QString TenantController::logoFailureText(const Failure &f)
{
    if (f.kind() == Failure::Kind::TenantNotFound)
        return f.message();
    if (f.kind() == Failure::Kind::Network)
        return QCoreApplication::translate("TenantController", "Sin conexión, el logo se cargará cuando tengas internet");
    return QCoreApplication::translate("TenantController", "No se pudo cargar el logo del tenant");
}

QCoro::Task<> TenantController::continueTask(QString text)
{
    QPointer<TenantController> self(this);
    auto service = m_service;
    // The same trimming and lowering as in saveSlug, so the ID looked up is the one stored: " ACME
    // " gives "acme" in both.
    const QString slug = text.trimmed().toLower();
    if (slug.isEmpty()) {
        setBusy(false, QCoreApplication::translate("TenantController", "Ingresa el ID de acceso"));
        co_return;
    }
    setBusy(true);
    // Null means the save worked. An exception with an empty text still gives a string that is not
    // null, so the check below catches it too.
    QString saveError;
    try {
        co_await service->saveSlug(slug);
    } catch (const std::exception &e) {
        saveError = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (!saveError.isNull()) {
        setBusy(false, QCoreApplication::translate("TenantController", "No se pudo guardar el ID de acceso: %1").arg(saveError));
        co_return;
    }
    const Result<Unit> result = co_await service->refreshLogo(slug);
    if (!self)
        co_return;
    if (result.isFailure() && result.failureValue().kind() == Failure::Kind::TenantNotFound) {
        setBusy(false, result.failureValue().message());
        co_return;
    }
    // Success or any other failure leads on: the app can be set up without a connection.
    setBusy(false);
    Q_EMIT entryCompleted();
}

QCoro::Task<> TenantController::loadAssetsTask()
{
    QPointer<TenantController> self(this);
    auto service = m_service;
    // Read into locals first: if a later read throws, the members keep the brand they had.
    std::optional<QString> slug, logo, name;
    try {
        slug = co_await service->getSlug();
        logo = co_await service->getLogoUrl();
        name = co_await service->getTenantName();
    } catch (const SecureStoreException &e) {
        // Only the brand is missing: the screen shows without it.
        qCWarning(lcTenant) << "the stored brand could not be read:" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    m_slug = slug.value_or(QString());
    m_logoUrl = logo.value_or(QString());
    m_tenantName = name.value_or(QString());
    // The picture is fetched again only for another URL, or after it failed; the screen shows
    // meanwhile.
    if (m_logoUrl != m_logoFrom || m_logoFailed) {
        // Noted before the fetch starts, so another load of the same URL meanwhile does not fetch
        // it twice.
        m_logoFrom = m_logoUrl;
        m_logoSource.clear();
        m_logoFailed = false;
        if (!m_logoUrl.isEmpty())
            runDetached(loadLogoTask(m_logoUrl, ++m_logoRequest), this, m_errors);
    }
    Q_EMIT changed();
}

// `request` is the counter's value when this fetch began. If fetch 2 starts for another URL while
// fetch 1 still waits, the counter stands at 2, and 1 ends without touching the picture or the
// failure flag.
QCoro::Task<> TenantController::loadLogoTask(QString url, quint64 request)
{
    QPointer<TenantController> self(this);
    auto service = m_service;
    const Result<QImage> logo = co_await service->fetchLogo(url);
    if (!self || request != m_logoRequest)
        co_return; // a later logo was asked for meanwhile
    if (logo.isFailure())
        m_logoFailed = true;
    else
        m_logoSource = m_logos->put(logo.valueOrThrow());
    Q_EMIT changed();
}

QCoro::Task<> TenantController::saveSettingsTask(QString text)
{
    QPointer<TenantController> self(this);
    auto service = m_service;
    const QString slug = text.trimmed().toLower();
    setBusy(true);
    try {
        // An empty text forgets the tenant. Otherwise the ID is stored before the lookup, so a
        // failed lookup is only reported and the sheet still closes.
        if (!slug.isEmpty()) {
            co_await service->saveSlug(slug);
            const Result<Unit> result = co_await service->refreshLogo(slug);
            if (self && result.isFailure())
                if (auto errors = m_errors.lock())
                    errors->showError(logoFailureText(result.failureValue()));
        } else {
            co_await service->clear();
        }
    } catch (const std::exception &e) {
        if (self)
            setBusy(false);
        // Passed on to whoever runs the task, with busy already lifted; the sheet is not told to
        // close.
        throw;
    }
    if (!self)
        co_return;
    setBusy(false);
    // A store that cannot be read is handled inside this task, so the sheet closes in that case
    // too.
    co_await loadAssetsTask();
    if (self)
        Q_EMIT settingsClosed();
}

} // namespace brindle
