/*
 * Keeps texts in the system key chain through libsecret, as items found by an account and a key
 * attribute. An operation copies what it needs into a job for the store's single-thread pool. The
 * job builds the attributes, starts an asynchronous libsecret call with a BoundedCall as its
 * callback target, waits, and then takes the outcome with the matching finish function. Failures
 * leave the job as SecureStoreException, with a help text when the service is missing or does not
 * answer in time.
 */
#include <QCoreApplication>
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
    // The null name ends the attribute list. With SECRET_SCHEMA_NONE the schema name takes part in
    // matching, so renaming it would hide the items already stored.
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
    // The table keeps bare pointers into these arrays and frees neither, so they must stay
    // unchanged while it is in use.
    QByteArray account, key;
    GHashTable *table;
    Attributes(const QString &acc, const QString *k) : account(acc.toUtf8())
    {
        table = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(table, const_cast<char *>("account"), account.data());
        // Without a key the table matches on the account alone, which is how deleteAll reaches the
        // items of all keys.
        if (k) {
            key = k->toUtf8();
            g_hash_table_insert(table, const_cast<char *>("key"), key.data());
        }
    }
    ~Attributes() { g_hash_table_unref(table); }
};

// Takes ownership of `error`, which must not be null: what is needed from it is read before it is
// freed, then the exception is thrown.
[[noreturn]] void raise(GError *error, const char *operation)
{
    const QString detail = QString::fromUtf8(error->message);
    const bool missing = error->domain == G_DBUS_ERROR &&
                         (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
                          error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED);
    // The match is case-sensitive: a "GDBus.Error" prefix does not count as a bus problem by
    // itself.
    const bool noBus = detail.contains(QLatin1String("D-Bus")) || detail.contains(QLatin1String("DBUS"));
    g_error_free(error);
    // Both values go in with one arg call, so a "%2" inside the detail is left as text.
    QString message = QCoreApplication::translate("SecretServiceStore", "Llavero del sistema: %1 falló (%2)").arg(QLatin1String(operation), detail);
    if (missing || noBus)
        message = QCoreApplication::translate("SecretServiceStore", "%1 Detalle: %2").arg(SecretServiceStore::missingServiceHelp(), detail);
    throw SecureStoreException(message.toStdString());
}

// One asynchronous libsecret call run to its end on this thread, in a main loop of its own (as
// libsecret's own _sync calls do), but bounded: when the bound passes first, the call is
// cancelled, which makes libsecret dismiss a prompt it has open, and it gets a moment to wind down.
class BoundedCall {
public:
    explicit BoundedCall(std::chrono::milliseconds bound)
        : m_bound(bound), m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE)),
          m_cancellable(g_cancellable_new())
    {
        // An asynchronous call reports to the context that is the thread's default when it starts,
        // so this object must exist before the libsecret call is made, on the same thread.
        g_main_context_push_thread_default(m_context);
    }
    ~BoundedCall()
    {
        // The timers go first, so neither can fire during the draining below. Destroying one that
        // has already fired is harmless, since the reference held here keeps it allocated.
        for (GSource *source : {m_deadline, m_grace})
            if (source) {
                g_source_destroy(source);
                g_source_unref(source);
            }
        // What the call left to finish (its clean-up) runs before the loop goes.
        while (g_main_context_iteration(m_context, FALSE)) {
        }
        g_main_context_pop_thread_default(m_context);
        if (m_result)
            g_object_unref(m_result);
        g_object_unref(m_cancellable);
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }
    BoundedCall(const BoundedCall &) = delete;
    BoundedCall &operator=(const BoundedCall &) = delete;

    GCancellable *cancellable() const { return m_cancellable; }
    static void finished(GObject *, GAsyncResult *result, gpointer self)
    {
        auto *call = static_cast<BoundedCall *>(self);
        // The result is only lent for the length of the callback; the extra reference keeps it for
        // the finish function and is dropped in the destructor.
        call->m_result = G_ASYNC_RESULT(g_object_ref(result));
        g_main_loop_quit(call->m_loop);
    }

    // The call's result, once started with `finished` and this object as its callback; throws
    // when the bound passed first, whatever came after.
    GAsyncResult *wait()
    {
        m_deadline = attachTimeout(m_bound, &BoundedCall::expired);
        // Running the loop would forget an earlier quit, so with a result already in hand it would
        // go on until the deadline.
        if (!m_result)
            g_main_loop_run(m_loop);
        // Checked before the result: a store that reports success during the grace still throws,
        // so after this error the change may or may not have been made.
        if (m_timedOut)
            throw SecureStoreException(SecretServiceStore::notAnsweringHelp().toStdString());
        return m_result;
    }

private:
    // The timer runs on this call's own context, so it fires only while that is iterated. The
    // caller owns the returned reference.
    GSource *attachTimeout(std::chrono::milliseconds after, GSourceFunc fired)
    {
        GSource *source = g_timeout_source_new(guint(after.count()));
        g_source_set_callback(source, fired, this, nullptr);
        g_source_attach(source, m_context);
        return source;
    }
    static gboolean expired(gpointer self)
    {
        auto *call = static_cast<BoundedCall *>(self);
        // From here `finished` or the grace timer ends the loop, whichever is first. With a bound
        // of 30 s, wait gives up after about 31 s.
        call->m_timedOut = true;
        // A service that does not even take the dismissal is left behind after the grace.
        call->m_grace = call->attachTimeout(std::chrono::seconds(1), &BoundedCall::graceOver);
        g_cancellable_cancel(call->m_cancellable);
        return G_SOURCE_REMOVE;
    }
    static gboolean graceOver(gpointer self)
    {
        g_main_loop_quit(static_cast<BoundedCall *>(self)->m_loop);
        return G_SOURCE_REMOVE;
    }

    std::chrono::milliseconds m_bound;
    GMainContext *m_context;
    GMainLoop *m_loop;
    GCancellable *m_cancellable;
    GSource *m_deadline = nullptr;
    GSource *m_grace = nullptr;
    GAsyncResult *m_result = nullptr;
    bool m_timedOut = false;
};

} // namespace

QString SecretServiceStore::notAnsweringHelp()
{
    return QCoreApplication::translate("SecretServiceStore", "El llavero del sistema no respondió a tiempo: puede estar bloqueado y esperando su contraseña. "
        "Desbloquéalo e inténtalo de nuevo.");
}

QString SecretServiceStore::missingServiceHelp()
{
    return QCoreApplication::translate("SecretServiceStore", "No hay un servicio de llaves del sistema (Secret Service) disponible. Brindle GO guarda la "
        "sesión sólo en el llavero del sistema: instala y arranca uno, por ejemplo "
        "\"sudo apt-get install gnome-keyring\" en una sesión de escritorio.");
}

SecretServiceStore::SecretServiceStore(QString account, std::chrono::milliseconds bound)
    : m_account(std::move(account)), m_bound(bound)
{
    // One thread makes the jobs run in the order they were queued; without expiry it stays alive
    // between them.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

SecretServiceStore::~SecretServiceStore()
{
    // Blocks until the pool's jobs are done. Three unanswered calls at a 30 s bound could hold
    // this for about 93 s.
    m_pool.waitForDone();
}

QCoro::Task<std::optional<QString>> SecretServiceStore::read(QString key)
{
    // The job works on copies, so the worker thread never touches this object.
    QString account = m_account;
    const auto bound = m_bound;
    ThreadJob<std::optional<QString>> awaiter(&m_pool, [account, key, bound]() -> std::optional<QString> {
        Attributes attrs(account, &key);
        // Declared after the attributes so it is destroyed first: the clean-up it drains still
        // finds them alive.
        BoundedCall call(bound);
        secret_password_lookupv(schema(), attrs.table, call.cancellable(), &BoundedCall::finished, &call);
        GAsyncResult *result = call.wait();
        GError *error = nullptr;
        gchar *secret = secret_password_lookup_finish(result, &error);
        if (error)
            raise(error, "leer");
        // Null without an error means that no item matched, which is not a failure.
        if (!secret)
            return std::nullopt;
        QString value = QString::fromUtf8(secret);
        secret_password_free(secret);
        return value;
    });
    co_return co_await awaiter;
}

QCoro::Task<> SecretServiceStore::write(QString key, std::optional<QString> value)
{
    // Only an absent value removes the key; an empty text is stored as an item.
    if (!value) {
        co_await remove(std::move(key));
        co_return;
    }
    QString account = m_account;
    const auto bound = m_bound;
    ThreadJob<void> awaiter(&m_pool, [account, key, text = *value, bound] {
        Attributes attrs(account, &key);
        // The label is for people looking at the key chain, for example "Brindle GO: token" for
        // the key "token"; lookups go by the attributes.
        const QByteArray label = QStringLiteral("Brindle GO: %1").arg(key).toUtf8();
        const QByteArray secret = text.toUtf8();
        BoundedCall call(bound);
        // Storing under attributes that already exist replaces that item, so a key keeps one
        // value.
        secret_password_storev(schema(), attrs.table, SECRET_COLLECTION_DEFAULT, label.constData(), secret.constData(),
                               call.cancellable(), &BoundedCall::finished, &call);
        GAsyncResult *result = call.wait();
        GError *error = nullptr;
        secret_password_store_finish(result, &error);
        if (error)
            raise(error, "guardar");
    });
    co_await awaiter;
}

QCoro::Task<> SecretServiceStore::remove(QString key)
{
    QString account = m_account;
    const auto bound = m_bound;
    ThreadJob<void> awaiter(&m_pool, [account, key, bound] {
        Attributes attrs(account, &key);
        BoundedCall call(bound);
        secret_password_clearv(schema(), attrs.table, call.cancellable(), &BoundedCall::finished, &call);
        GAsyncResult *result = call.wait();
        GError *error = nullptr;
        // The returned flag is ignored: removing a key that is not there succeeds.
        secret_password_clear_finish(result, &error);
        if (error)
            raise(error, "borrar");
    });
    co_await awaiter;
}

QCoro::Task<> SecretServiceStore::deleteAll()
{
    QString account = m_account;
    const auto bound = m_bound;
    ThreadJob<void> awaiter(&m_pool, [account, bound] {
        Attributes attrs(account, nullptr);
        BoundedCall call(bound);
        secret_password_clearv(schema(), attrs.table, call.cancellable(), &BoundedCall::finished, &call);
        GAsyncResult *result = call.wait();
        GError *error = nullptr;
        secret_password_clear_finish(result, &error);
        if (error)
            raise(error, "borrar todo");
    });
    co_await awaiter;
}

} // namespace brindle
