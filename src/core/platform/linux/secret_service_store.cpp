/*
 * Turns the store's four operations into blocking libsecret calls run on a pool thread, which the
 * calling coroutine awaits. A job carries its own copies of the account and key, builds a lookup
 * table from them, and hands a reported GError to raise, which throws SecureStoreException. The
 * single-threaded pool gives the jobs their order, so the operations need no lock of their own.
 */
#include "core/platform/linux/secret_service_store.h"

#include "core/async/thread_job.h"

// glib uses "signals" as an identifier; Qt defines it as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace brindle {

namespace {

const SecretSchema *schema()
{
    // Static because callers get its address. With SECRET_SCHEMA_NONE libsecret also matches on
    // the schema name, so renaming the schema or an attribute would make items already stored
    // unfindable.
    static const SecretSchema s = {
        "com.brindle.go.SecureStore",
        SECRET_SCHEMA_NONE,
        {
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SecretSchemaAttributeType(0)},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

// Attribute table owned for the duration of one call.
struct Attributes {
    // The table holds bare pointers into these two buffers, so they must stay alive and unmodified
    // for as long as it is in use.
    QByteArray account, key;
    GHashTable *table;
    Attributes(const QString &acc, const QString *k) : account(acc.toUtf8())
    {
        table = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(table, const_cast<char *>("account"), account.data());
        // With no key the table names the account alone and so matches all of its items, which is
        // what deleteAll relies on.
        if (k) {
            key = k->toUtf8();
            g_hash_table_insert(table, const_cast<char *>("key"), key.data());
        }
    }
    ~Attributes() { g_hash_table_unref(table); }
};

[[noreturn]] void raise(GError *error, const char *operation)
{
    // Copied out first, because g_error_free below releases the message.
    const QString detail = QString::fromUtf8(error->message);
    const bool missing = error->domain == G_DBUS_ERROR &&
                         (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
                          error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED);
    // Failures to reach the bus itself can come from another error domain, so they are recognised
    // by their text.
    const bool noBus = detail.contains(QLatin1String("D-Bus")) || detail.contains(QLatin1String("DBUS"));
    g_error_free(error);
    QString message = QStringLiteral("Llavero del sistema: %1 falló (%2)").arg(QLatin1String(operation), detail);
    if (missing || noBus)
        message = SecretServiceStore::missingServiceHelp() + QStringLiteral(" Detalle: ") + detail;
    throw SecureStoreException(message.toStdString());
}

} // namespace

QString SecretServiceStore::missingServiceHelp()
{
    return QStringLiteral(
        "No hay un servicio de llaves del sistema (Secret Service) disponible. Brindle GO guarda la "
        "sesión sólo en el llavero del sistema: instala y arranca uno, por ejemplo "
        "\"sudo apt-get install gnome-keyring\" en una sesión de escritorio.");
}

SecretServiceStore::SecretServiceStore(QString account) : m_account(std::move(account))
{
    // One thread is what makes a read started after a write see that write; a second thread would
    // let them overtake each other.
    m_pool.setMaxThreadCount(1);
    // A negative timeout keeps the idle thread alive between calls.
    m_pool.setExpiryTimeout(-1);
}

SecretServiceStore::~SecretServiceStore()
{
    // Blocks until queued jobs have finished, so a write already started is not dropped.
    m_pool.waitForDone();
}

QCoro::Task<std::optional<QString>> SecretServiceStore::read(QString key)
{
    QString account = m_account;
    ThreadJob<std::optional<QString>> awaiter(&m_pool, [account, key]() -> std::optional<QString> {
        Attributes attrs(account, &key);
        GError *error = nullptr;
        gchar *secret = secret_password_lookupv_sync(schema(), attrs.table, nullptr, &error);
        if (error)
            raise(error, "leer");
        // Null without an error means no item matched: an absent key is an empty result, not a
        // failure.
        if (!secret)
            return std::nullopt;
        QString value = QString::fromUtf8(secret);
        // The secret is libsecret's own allocation and must go back through its free function,
        // after the copy above.
        secret_password_free(secret);
        return value;
    });
    co_return co_await awaiter;
}

QCoro::Task<> SecretServiceStore::write(QString key, std::optional<QString> value)
{
    // Only an absent value removes the key; an empty string is stored as a value.
    if (!value) {
        co_await remove(std::move(key));
        co_return;
    }
    QString account = m_account;
    ThreadJob<void> awaiter(&m_pool, [account, key, text = *value] {
        Attributes attrs(account, &key);
        const QByteArray label = QStringLiteral("Brindle GO: %1").arg(key).toUtf8();
        const QByteArray secret = text.toUtf8();
        GError *error = nullptr;
        // An item with the same attributes is updated in place, so writing a key twice leaves one
        // item. The label is just what key chain managers display.
        secret_password_storev_sync(schema(), attrs.table, SECRET_COLLECTION_DEFAULT, label.constData(),
                                    secret.constData(), nullptr, &error);
        if (error)
            raise(error, "guardar");
    });
    co_await awaiter;
}

QCoro::Task<> SecretServiceStore::remove(QString key)
{
    QString account = m_account;
    ThreadJob<void> awaiter(&m_pool, [account, key] {
        Attributes attrs(account, &key);
        GError *error = nullptr;
        // The boolean result is ignored: it is false without an error when nothing matched, so
        // removing an absent key succeeds.
        secret_password_clearv_sync(schema(), attrs.table, nullptr, &error);
        if (error)
            raise(error, "borrar");
    });
    co_await awaiter;
}

QCoro::Task<> SecretServiceStore::deleteAll()
{
    QString account = m_account;
    ThreadJob<void> awaiter(&m_pool, [account] {
        Attributes attrs(account, nullptr);
        GError *error = nullptr;
        secret_password_clearv_sync(schema(), attrs.table, nullptr, &error);
        if (error)
            raise(error, "borrar todo");
    });
    co_await awaiter;
}

} // namespace brindle
