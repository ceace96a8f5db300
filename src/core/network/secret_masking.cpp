#include "core/network/secret_masking.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace brindle {

// "accessToken", "ACCESS_TOKEN", "access-token" → {access, token}; "APIKey" → {api, key}.
static QStringList wordsOf(QStringView name)
{
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            words << std::exchange(word, QString());
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (!c.isLetterOrNumber()) {
            flush();
            continue;
        }
        // A capital starts a word after a small letter or a digit, and ends a run of capitals
        // when a small letter follows it.
        if (c.isUpper() && i > 0) {
            const QChar before = name[i - 1];
            const bool smallNext = i + 1 < name.size() && name[i + 1].isLower();
            if (before.isLower() || before.isDigit() || (before.isUpper() && smallNext))
                flush();
        }
        word += c.toLower();
    }
    flush();
    return words;
}

// Credentials, session ids, and the face photos: biometric data is as private as a password.
static constexpr const char *secretWords[] = {"token", "tokens", "secret", "secrets", "password", "passwords",
                                              "passwd", "passphrase", "pwd", "authorization", "auth", "cookie",
                                              "cookies", "credential", "credentials", "apikey", "signature"};
// Names written as one run of small letters: "accesstoken", "clientsecret".
static constexpr const char *secretEndings[] = {"token", "secret", "password", "passwd", "apikey"};
static constexpr std::pair<const char *, const char *> secretPhrases[] = {
    {"api", "key"}, {"private", "key"}, {"access", "key"}, {"session", "id"}, {"photos", "base64"}, {"selfie", "base64"}};

static bool isSecretWord(const QString &word)
{
    const auto is = [&word](const char *w) { return word == QLatin1String(w); };
    const auto endsIn = [&word](const char *w) { return word.endsWith(QLatin1String(w)); };
    return std::any_of(std::begin(secretWords), std::end(secretWords), is) ||
           std::any_of(std::begin(secretEndings), std::end(secretEndings), endsIn);
}

bool isSecretName(QStringView name)
{
    const QStringList words = wordsOf(name);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (isSecretWord(words[i]))
            return true;
        if (i + 1 < words.size())
            for (const auto &[first, second] : secretPhrases)
                if (words[i] == QLatin1String(first) && words[i + 1] == QLatin1String(second))
                    return true;
    }
    return false;
}

bool namesSecret(QStringView text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            compact += c.toLower();
    static constexpr const char *names[] = {"token", "secret", "password", "passwd", "passphrase", "authorization",
                                            "credential", "cookie", "apikey", "privatekey", "accesskey", "sessionid",
                                            "photosbase64", "selfiebase64"};
    return std::any_of(std::begin(names), std::end(names),
                       [&compact](const char *n) { return compact.contains(QLatin1String(n)); });
}

namespace {

// Each rule replaces whole matches with its own text ("\\1" keeps what it names).
struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

const Rule rules[] = {
    // "https://user:pass@host"
    {QRegularExpression(QStringLiteral(R"(\b([a-z][a-z0-9+.\-]*://)[^\s/?#@"'<>]+@)"),
                        QRegularExpression::CaseInsensitiveOption),
     QStringLiteral("\\1***@")},
    // A check-in link carries the host's live token; "%3A" when it sits inside another URL.
    {QRegularExpression(QStringLiteral(R"(\bbrindle(?::|%3a)[^\s"'<>]*)"), QRegularExpression::CaseInsensitiveOption),
     QStringLiteral("brindle://***")},
    // header.payload[.signature], base64url; every JWT header starts with "{\"" = "eyJ".
    {QRegularExpression(QStringLiteral(R"((?<![A-Za-z0-9_\-])eyJ[A-Za-z0-9_\-]+\.[A-Za-z0-9_\-]+(?:\.[A-Za-z0-9_\-]*)?)")),
     QStringLiteral("***")},
    {QRegularExpression(QStringLiteral(R"(\b(bearer)\s+[A-Za-z0-9\-._~+/]+=*)"), QRegularExpression::CaseInsensitiveOption),
     QStringLiteral("\\1 ***")},
};

// name, separator, value: `token=abc`, `"password": "a b"`, `Authorization: Basic abc`.
const QRegularExpression namedValue(
    QStringLiteral(R"((?<![A-Za-z0-9_.\-])([A-Za-z][A-Za-z0-9_.\-]*)(["']?[ \t]*[:=][ \t]*))"
                   R"(("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*'|(?:(?:bearer|basic|digest|token)[ \t]+)?[^\s"'&,;<>(){}\[\]]+))"),
    QRegularExpression::CaseInsensitiveOption);

// Only text with one of these can hold what the rules look for.
bool mayHoldSecret(const QString &text)
{
    return text.contains(QLatin1Char(':')) || text.contains(QLatin1Char('=')) || text.contains(QLatin1String("eyJ")) ||
           text.contains(QLatin1String("bearer"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("brindle"), Qt::CaseInsensitive);
}

} // namespace

QString maskSecrets(const QString &text)
{
    if (!mayHoldSecret(text))
        return text;
    QString out = text;
    for (const Rule &rule : rules)
        out.replace(rule.pattern, rule.replacement);

    QString masked;
    qsizetype from = 0;
    for (qsizetype at = 0;;) {
        const QRegularExpressionMatch m = namedValue.match(out, at);
        if (!m.hasMatch())
            break;
        if (!isSecretName(m.capturedView(1))) {
            at = m.capturedEnd(2); // its value may name a secret of its own: "url=https://h/?token=…"
            continue;
        }
        const QStringView value = m.capturedView(3);
        masked += QStringView(out).mid(from, m.capturedStart(3) - from);
        const bool quoted = value.startsWith(u'"') || value.startsWith(u'\'');
        if (quoted)
            masked += value.first(1);
        masked += maskedSecret;
        if (quoted)
            masked += value.first(1);
        from = at = m.capturedEnd(3);
    }
    if (from == 0)
        return out;
    masked += QStringView(out).mid(from);
    return masked;
}

} // namespace brindle
