/*
 * Builds and runs SQL for tables described at compile time. A table type supplies a name, a
 * primary key and a tuple of Column entries; the functions in sql unfold that tuple to create the
 * table, turn partial rows into bound parameters and turn result cells back into records. Where
 * collects conditions without knowing the table, and the names are checked only when whereSql
 * renders them for one. Transaction forwards to the same functions on a connection it borrows.
 * Statement text and parameter list grow together, so each question mark must be added in step
 * with its value.
 */
#pragma once

#include "core/database/connection/sqlite_connection.h"
#include "core/database/sql_value.h"

#include <QStringList>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace brindle {

// The kind only shapes the CREATE TABLE text; reading and writing go by the C++ type of the field.
enum class ColumnKind { Text, Integer, Real, Boolean, Timestamp };

// A partial-row field: absent (nullopt) or present with a value. For a nullable column the value
// is itself optional, so "present with NULL" is Value<std::optional<T>>{std::nullopt}.
template<typename T>
using Value = std::optional<T>;

template<typename T>
Value<std::optional<T>> presentNull()
{
    // std::in_place builds the inner optional as empty. Passing std::nullopt alone would empty the
    // outer one, which means "leave the column alone" instead of "write NULL".
    return Value<std::optional<T>>(std::in_place, std::nullopt);
}

// One column: its SQL shape and the fields that carry it in the row and partial-row records.
template<typename Data, typename Companion, typename T>
struct Column {
    const char *name;
    // Pointers to members let one generic loop reach the matching field of a given record, as in
    // data.*(col.data).
    T Data::*data;
    Value<T> Companion::*companion;
    ColumnKind kind;
    // Not derived from T: a std::optional field needs true here as well, or its column is created
    // NOT NULL.
    bool nullable = false;
    const char *defaultSql = nullptr; // SQL literal of the default, if any
    bool autoIncrement = false;       // INTEGER PRIMARY KEY AUTOINCREMENT
};

// Condition of a select, update or delete: column comparisons joined by AND. Column names are
// checked against the table; values are always bound parameters.
class Where {
public:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge, IsNull, IsNotNull };
    struct Term {
        QString column;
        Op op;
        SqlValue value;
    };

    // Calls chain and keep their order: eq("status", s).ge("quantity", 2) becomes WHERE "status" =
    // ? AND "quantity" >= ?.
    template<typename T> Where &eq(const char *c, const T &v) { return add(c, Op::Eq, toSql(v)); }
    template<typename T> Where &ne(const char *c, const T &v) { return add(c, Op::Ne, toSql(v)); }
    template<typename T> Where &lt(const char *c, const T &v) { return add(c, Op::Lt, toSql(v)); }
    template<typename T> Where &le(const char *c, const T &v) { return add(c, Op::Le, toSql(v)); }
    template<typename T> Where &gt(const char *c, const T &v) { return add(c, Op::Gt, toSql(v)); }
    template<typename T> Where &ge(const char *c, const T &v) { return add(c, Op::Ge, toSql(v)); }
    // NULL needs its own operator, since in SQL a comparison with = or <> against NULL is true for
    // no row.
    Where &isNull(const char *c) { return add(c, Op::IsNull, {}); }
    Where &isNotNull(const char *c) { return add(c, Op::IsNotNull, {}); }

    const std::vector<Term> &terms() const { return m_terms; }

private:
    // The name is stored unchecked because the table is not known yet; whereSql refuses an unknown
    // one later.
    Where &add(const char *c, Op op, SqlValue v)
    {
        m_terms.push_back({QString::fromUtf8(c), op, std::move(v)});
        return *this;
    }
    std::vector<Term> m_terms;
};

struct OrderBy {
    QString column;
    bool descending = false;
};

namespace sql {

// Callers pass names from a table descriptor or names that checkColumn has accepted, because a
// quote inside the identifier is not escaped.
inline QString quote(const QString &identifier)
{
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

// The primary key's columns: `primaryKey` names one, or several separated by commas.
template<typename Table>
const QStringList &primaryKeyColumns()
{
    // Split once per table type. Entries stay as written, and insert compares them with the column
    // names, so the list should have no spaces around its commas.
    static const QStringList names = QString::fromUtf8(Table::primaryKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return names;
}

// Turns tenant_id,user_id,id into "tenant_id", "user_id", "id". The same text serves PRIMARY KEY
// and ON CONFLICT, and SQLite requires a conflict target to match a unique constraint of the
// table.
template<typename Table>
QString primaryKeySql()
{
    QStringList quoted;
    for (const QString &name : primaryKeyColumns<Table>())
        quoted << quote(name.trimmed());
    return quoted.join(QStringLiteral(", "));
}

template<typename Table>
QStringList columnNames()
{
    QStringList names;
    // The comma fold runs from left to right, so the names come out in tuple order.
    std::apply([&](const auto &...col) { (names.append(QString::fromUtf8(col.name)), ...); },
               Table::columns());
    return names;
}

// The comparison is exact, including case, and a miss throws before the statement reaches the
// database.
template<typename Table>
void checkColumn(const QString &name)
{
    static const QStringList names = columnNames<Table>();
    if (!names.contains(name))
        throw DatabaseException("unknown column " + name.toStdString() + " of " + Table::name);
}

// Booleans and timestamps are declared INTEGER along with whole numbers.
inline const char *kindSql(ColumnKind k)
{
    switch (k) {
    case ColumnKind::Text: return "TEXT";
    case ColumnKind::Real: return "REAL";
    default: return "INTEGER";
    }
}

// For example, a required integer column gives "quantity" INTEGER NOT NULL, and a nullable text
// column gives "notes" TEXT. With IF NOT EXISTS an existing table stays as it is, so a changed
// descriptor alone does not alter a stored schema.
template<typename Table>
QString createTableSql()
{
    QStringList parts;
    std::apply(
        [&](const auto &...col) {
            auto one = [&](const auto &c) {
                QString d = quote(QString::fromUtf8(c.name)) + QLatin1Char(' ') + kindSql(c.kind);
                if (!c.nullable)
                    d += QStringLiteral(" NOT NULL");
                if (c.autoIncrement)
                    d += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
                if (c.defaultSql)
                    d += QStringLiteral(" DEFAULT ") + QString::fromUtf8(c.defaultSql);
                // SQLite's INTEGER type would accept other numbers, so the constraint limits the
                // values to 0 and 1. A NULL still passes a CHECK, which keeps nullable booleans
                // possible.
                if (c.kind == ColumnKind::Boolean)
                    d += QStringLiteral(" CHECK (%1 IN (0, 1))").arg(quote(QString::fromUtf8(c.name)));
                parts.append(d);
            };
            (one(col), ...);
        },
        Table::columns());
    // SQLite allows AUTOINCREMENT only beside PRIMARY KEY in the column definition, and a table
    // may have one primary key. The flag must therefore be true exactly when a column sets
    // autoIncrement.
    if (!Table::autoIncrementKey)
        parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(primaryKeySql<Table>()));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
        .arg(quote(QString::fromUtf8(Table::name)), parts.join(QStringLiteral(", ")));
}

template<typename Table>
typename Table::Data fromRow(const SqlRow &row)
{
    typename Table::Data data{};
    std::size_t i = 0;
    // Cells are taken by position, one step of i per column, so the row must come from a SELECT
    // that lists all columns in tuple order, as select does.
    std::apply([&](const auto &...col) { (fromSql(row.at(i++), data.*(col.data)), ...); },
               Table::columns());
    return data;
}

// The present columns of a partial row, in column order.
template<typename Table>
std::vector<std::pair<QString, SqlValue>> presentValues(const typename Table::Companion &c)
{
    std::vector<std::pair<QString, SqlValue>> out;
    std::apply(
        [&](const auto &...col) {
            auto one = [&](const auto &k) {
                // Only the outer optional is tested and unwrapped. A present NULL therefore still
                // yields a pair, while an absent field yields none.
                const auto &field = c.*(k.companion);
                if (field.has_value())
                    out.emplace_back(QString::fromUtf8(k.name), toSql(*field));
            };
            (one(col), ...);
        },
        Table::columns());
    return out;
}

// Every field becomes present, and an empty nullable field becomes a present NULL. Writing the
// result thus clears such columns instead of leaving them alone.
template<typename Table>
typename Table::Companion toCompanion(const typename Table::Data &d)
{
    typename Table::Companion c{};
    std::apply([&](const auto &...col) { ((c.*(col.companion) = d.*(col.data)), ...); },
               Table::columns());
    return c;
}

// Refuses an insert that leaves out a required column without a default.
template<typename Table>
void checkInsertable(const typename Table::Companion &c)
{
    std::apply(
        [&](const auto &...col) {
            auto one = [&](const auto &k) {
                if (!k.nullable && !k.defaultSql && !k.autoIncrement && !(c.*(k.companion)).has_value())
                    throw DatabaseException(std::string("missing required column ") + k.name +
                                            " of " + Table::name);
            };
            (one(col), ...);
        },
        Table::columns());
}

// Appends its values to params in the order of its question marks. Values for earlier parts of the
// statement must already be there, and those for later parts must follow.
template<typename Table>
QString whereSql(const Where &where, std::vector<SqlValue> &params)
{
    // Without terms there is no WHERE clause, so a select, update or delete then applies to the
    // whole table.
    if (where.terms().empty())
        return {};
    QStringList parts;
    for (const auto &t : where.terms()) {
        checkColumn<Table>(t.column);
        const QString c = quote(t.column);
        switch (t.op) {
        // The two null tests use continue to skip the push below: they have no question mark, and
        // a surplus value would shift the parameters after it.
        case Where::Op::IsNull: parts << c + QStringLiteral(" IS NULL"); continue;
        case Where::Op::IsNotNull: parts << c + QStringLiteral(" IS NOT NULL"); continue;
        case Where::Op::Eq: parts << c + QStringLiteral(" = ?"); break;
        case Where::Op::Ne: parts << c + QStringLiteral(" <> ?"); break;
        case Where::Op::Lt: parts << c + QStringLiteral(" < ?"); break;
        case Where::Op::Le: parts << c + QStringLiteral(" <= ?"); break;
        case Where::Op::Gt: parts << c + QStringLiteral(" > ?"); break;
        case Where::Op::Ge: parts << c + QStringLiteral(" >= ?"); break;
        }
        params.push_back(t.value);
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// The rows of a SELECT of `columns` (quoted and joined) with the rest of the query built here.
template<typename Table>
std::vector<SqlRow> selectRows(SqliteConnection &conn, const QString &columns, const Where &where,
                               const std::optional<OrderBy> &order, std::optional<int> limit)
{
    std::vector<SqlValue> params;
    QString text = QStringLiteral("SELECT %1 FROM %2").arg(columns, quote(QString::fromUtf8(Table::name)));
    text += whereSql<Table>(where, params);
    if (order) {
        checkColumn<Table>(order->column);
        text += QStringLiteral(" ORDER BY ") + quote(order->column) +
                (order->descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // Bound last because its question mark comes last: one status condition with a limit of 2
    // gives the parameters {status, 2}.
    if (limit) {
        text += QStringLiteral(" LIMIT ?");
        params.push_back(qint64(*limit));
    }
    return conn.query(text, params);
}

// The named columns of the matching rows, as stored, in the order named.
template<typename Table>
std::vector<SqlRow> selectColumns(SqliteConnection &conn, const QStringList &columns, const Where &where = {})
{
    // At least one column must be named, since a SELECT needs a result column.
    QStringList cols;
    for (const auto &n : columns) {
        checkColumn<Table>(n);
        cols << quote(n);
    }
    return selectRows<Table>(conn, cols.join(QStringLiteral(", ")), where, std::nullopt, std::nullopt);
}

template<typename Table>
std::vector<typename Table::Data> select(SqliteConnection &conn, const Where &where = {},
                                         const std::optional<OrderBy> &order = std::nullopt,
                                         std::optional<int> limit = std::nullopt)
{
    // Columns are named instead of using *, so the cells match fromRow even if the stored table
    // has them in another order. The text is built once per table type.
    static const QString all = [] {
        QStringList cols;
        for (const auto &n : columnNames<Table>())
            cols << quote(n);
        return cols.join(QStringLiteral(", "));
    }();
    std::vector<typename Table::Data> out;
    for (const auto &row : selectRows<Table>(conn, all, where, order, limit))
        out.push_back(fromRow<Table>(row));
    return out;
}

// Inserts a partial row and returns its rowid. With `upsert`, a row with the same primary key
// gets the given columns updated instead.
template<typename Table>
qint64 insert(SqliteConnection &conn, const typename Table::Companion &c, bool upsert = false)
{
    // Upserts pass this check too, so they need every required column even when the row exists and
    // one field changes. Use update for a change with fewer fields.
    checkInsertable<Table>(c);
    const auto values = presentValues<Table>(c);
    const QString table = quote(QString::fromUtf8(Table::name));
    QString text;
    std::vector<SqlValue> params;
    // Reached only when each column may be omitted; SQLite has no empty VALUES list, so the
    // statement takes another form.
    if (values.empty()) {
        text = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    } else {
        QStringList cols, marks, updates;
        for (const auto &[name, value] : values) {
            cols << quote(name);
            marks << QStringLiteral("?");
            params.push_back(value);
            // Key columns are left out of the update because they already equal those of the
            // conflicting row. In SQLite, excluded names the row that could not be inserted, so
            // "status" = excluded."status" takes the new status.
            if (!primaryKeyColumns<Table>().contains(name))
                updates << QStringLiteral("%1 = excluded.%1").arg(quote(name));
        }
        text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (upsert) {
            text += QStringLiteral(" ON CONFLICT (%1) DO ").arg(primaryKeySql<Table>());
            // With only key columns given there is nothing to assign, and UPDATE SET cannot be
            // empty, so an existing row is kept unchanged.
            text += updates.isEmpty() ? QStringLiteral("NOTHING")
                                      : QStringLiteral("UPDATE SET ") + updates.join(QStringLiteral(", "));
        }
    }
    conn.execute(text, params);
    return conn.lastInsertRowId();
}

// Changes only the present columns of the matching rows; returns how many rows changed.
template<typename Table>
int update(SqliteConnection &conn, const Where &where, const typename Table::Companion &c)
{
    const auto values = presentValues<Table>(c);
    // An UPDATE needs at least one assignment, so an empty partial row returns before any SQL
    // runs.
    if (values.empty())
        return 0;
    QStringList sets;
    std::vector<SqlValue> params;
    for (const auto &[name, value] : values) {
        sets << quote(name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    QString text = QStringLiteral("UPDATE %1 SET %2").arg(quote(QString::fromUtf8(Table::name)),
                                                        sets.join(QStringLiteral(", ")));
    // The SET values are already in params, so the condition's values land after them, matching
    // the text.
    text += whereSql<Table>(where, params);
    return conn.execute(text, params);
}

// Returns the count reported by execute. An empty Where deletes every row.
template<typename Table>
int remove(SqliteConnection &conn, const Where &where)
{
    std::vector<SqlValue> params;
    QString text = QStringLiteral("DELETE FROM %1").arg(quote(QString::fromUtf8(Table::name)));
    text += whereSql<Table>(where, params);
    return conn.execute(text, params);
}

} // namespace sql

// Synchronous view of the connection inside one transaction or batch job.
class Transaction {
public:
    // Keeps a reference, so the connection must outlive this object. Nothing here begins, commits
    // or rolls back; that belongs to the code that creates it.
    explicit Transaction(SqliteConnection &conn) : m_conn(conn) {}

    template<typename Table>
    std::vector<typename Table::Data> select(const Where &w = {}, std::optional<OrderBy> o = std::nullopt)
    {
        return sql::select<Table>(m_conn, w, o);
    }
    // Only some columns: a row read whole costs every conversion of every column.
    template<typename Table>
    std::vector<SqlRow> selectColumns(const QStringList &columns, const Where &w = {})
    {
        return sql::selectColumns<Table>(m_conn, columns, w);
    }
    template<typename Table>
    std::optional<typename Table::Data> selectOne(const Where &w)
    {
        // Two rows are enough to tell a unique match from an ambiguous one without reading the
        // rest. None gives nullopt, and two throw.
        auto rows = sql::select<Table>(m_conn, w, std::nullopt, 2);
        if (rows.size() > 1)
            throw DatabaseException(std::string("more than one row in ") + Table::name);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }
    template<typename Table>
    qint64 insert(const typename Table::Companion &c)
    {
        return sql::insert<Table>(m_conn, c);
    }
    template<typename Table>
    qint64 insertOrUpdate(const typename Table::Companion &c)
    {
        return sql::insert<Table>(m_conn, c, true);
    }
    template<typename Table>
    void insertAllOrUpdate(const std::vector<typename Table::Companion> &rows)
    {
        // Rows are written one by one, so a later row with the same key overwrites the columns it
        // gives. If one throws, the earlier ones have already run and undoing them is left to the
        // enclosing transaction.
        for (const auto &c : rows)
            sql::insert<Table>(m_conn, c, true);
    }
    template<typename Table>
    int update(const Where &w, const typename Table::Companion &c)
    {
        return sql::update<Table>(m_conn, w, c);
    }
    template<typename Table>
    int remove(const Where &w)
    {
        return sql::remove<Table>(m_conn, w);
    }
    SqliteConnection &connection() { return m_conn; }

private:
    SqliteConnection &m_conn;
};

} // namespace brindle
