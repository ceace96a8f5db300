/*
 * Turns attendance records into a timesheet and saves it as CSV or PDF. buildTimesheet groups the
 * records by day and prepares the texts shown for each one; timesheetCsv and timesheetPdf both
 * render the resulting Timesheet, and writeTimesheet picks one of them and puts the bytes on disk.
 * buildTimesheet leaves the letterhead at its default, so a caller that wants a name and logo on
 * the PDF sets it before rendering. Rendering happens wholly in memory, before the target is
 * opened.
 */
#include "features/attendance/presentation/timesheet_export.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace brindle {

QString syncStateText(const AttendanceRecord &r)
{
    // Synced wins: isRefused() is asked only for a record that is not synced.
    if (r.isSynced)
        return QCoreApplication::translate("TimesheetExport", "Sincronizado");
    return r.isRefused() ? QCoreApplication::translate("TimesheetExport", "Rechazado") : QCoreApplication::translate("TimesheetExport", "Pendiente");
}

QString Timesheet::rangeText() const
{
    // a range across New Year names both years: "28 dic 2026 – 3 ene 2027"
    if (range.start.year() != range.end.year())
        return shortDate(range.start) + QLatin1Char(' ') + QString::number(range.start.year()) + QStringLiteral(" – ")
               + shortDate(range.end) + QLatin1Char(' ') + QString::number(range.end.year());
    // Both ends lie in the same year here, so the end's year serves for the whole range.
    return rangeLabel(range, false) + QLatin1Char(' ') + QString::number(range.end.year());
}

QString Timesheet::totalText(const std::optional<qint64> &seconds) const
{
    return seconds ? QCoreApplication::translate("TimesheetExport", "Total %1").arg(durationText(*seconds)) : QString();
}

static TimesheetLine lineOf(const AttendanceRecord &r, const QHash<QString, QString> &sites,
                            const QHash<QString, QString> &points)
{
    TimesheetLine line;
    line.record = r;
    // An id missing from the hash gives an empty string, so an unknown site or point shows as a
    // blank cell.
    line.site = sites.value(r.siteId);
    line.point = r.checkInPointId ? points.value(*r.checkInPointId) : QString();
    line.checkIn = r.checkInAt.toLocalTime().toString(QStringLiteral("HH:mm"));
    if (r.checkOutAt) {
        line.checkOut = r.checkOutAt->toLocalTime().toString(QStringLiteral("HH:mm"));
        // Counted between instants, not wall times, so a shift from 22:00 to 06:00 the next day is
        // 28800 seconds, and a clock change in between does not distort it.
        line.duration = durationText(r.checkInAt.secsTo(*r.checkOutAt));
    } else if (!r.isVoided() && !r.isRefused()) {
        // Only an open record that is neither voided nor refused counts as in progress; the other
        // open ones keep an empty duration.
        line.duration = QCoreApplication::translate("TimesheetExport", "en curso");
    }
    line.method = r.method == CheckInMethod::Qr ? QStringLiteral("QR") : QStringLiteral("GPS");
    // A voided record still shows its sync state, after the prefix.
    line.state = r.isVoided() ? QCoreApplication::translate("TimesheetExport", "Anulado, %1").arg(syncStateText(r)) : syncStateText(r);
    return line;
}

Timesheet buildTimesheet(const QList<AttendanceRecord> &records, const std::optional<QDateTime> &cutAt,
                         const HistoryRange &range, QString workerName, const QHash<QString, QString> &siteNames,
                         const QHash<QString, QString> &pointNames)
{
    Timesheet sheet;
    sheet.workerName = std::move(workerName);
    sheet.range = range;
    sheet.note = historyCutNote(records.size(), cutAt.has_value());
    qint64 total = 0;
    bool totalKnown = true;
    // Each header row opens a day and the record rows after it belong to that day. The order
    // matters: last() below needs a day to be in the list already.
    for (const HistoryRow &row : groupByDay(records, cutAt)) {
        if (row.header) {
            sheet.days.append(TimesheetDay{row.day, weekdayLabel(row.day),
                                           row.totalKnown ? std::optional<qint64>(row.totalSeconds) : std::nullopt, {}});
            // Days with an unknown total are added too, but then totalKnown turns false and stays
            // so, and the sum is never shown. One such day among seven leaves the whole range
            // without a total.
            total += row.totalSeconds;
            totalKnown = totalKnown && row.totalKnown;
        } else {
            sheet.days.last().lines.append(lineOf(row.record, siteNames, pointNames));
        }
    }
    // With no rows at all the total is 0, not none.
    if (totalKnown)
        sheet.total = total;
    return sheet;
}

QString timesheetFileName(const QString &workerName, const HistoryRange &range, TimesheetFormat format)
{
    QString slug;
    // Form D splits an accented letter into its base letter and a combining mark. The base passes
    // the ASCII test and the mark is dropped, so "Ñandú  Azul" gives "nandu-azul". A letter that
    // has no ASCII base disappears.
    for (const QChar c : workerName.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug += c;
        else if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.'))
            if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
                slug += QLatin1Char('-');
    }
    // A name ending in a space or a dot has left a dash behind, which would double up with the one
    // before the dates.
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    QString name = QStringLiteral("asistencia");
    // A name without a single ASCII letter or digit leaves the slug empty, and the file name goes
    // straight from "asistencia" to the dates.
    if (!slug.isEmpty())
        name += QLatin1Char('-') + slug;
    name += QLatin1Char('-') + range.start.toString(Qt::ISODate) + QLatin1Char('_') + range.end.toString(Qt::ISODate);
    return name + (format == TimesheetFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
}

// An instant with the offset it had here, so a reader elsewhere reads the same wall time.
static QString isoInstant(const QDateTime &at)
{
    const QDateTime local = at.toLocalTime();
    // Qt writes no offset for a plain local time in ISO format. Rebuilding the same date and time
    // with a fixed offset makes the text end in one, as in "2027-01-04T09:00:00-05:00".
    return QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, local.offsetFromUtc()).toString(Qt::ISODate);
}

static QByteArray csvField(const QString &text)
{
    // A name from the back end that a spreadsheet would run as a formula ("=HYPERLINK(…)") is
    // kept as text by a leading apostrophe.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The emptiness test comes first because front() needs at least one character. The apostrophe
    // is added before the quoting below, so it ends up inside the quotes.
    QByteArray bytes = (!text.isEmpty() && formulaStarts.contains(text.front()) ? QStringLiteral("'") + text : text).toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        // Inner quotes are doubled before the outer pair goes on; the other way round, the outer
        // pair would be doubled as well. The text a "b", c becomes "a ""b"", c".
        bytes.replace("\"", "\"\"");
        bytes = '"' + bytes + '"';
    }
    return bytes;
}

static void csvRow(QByteArray &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The comma depends on position, not content, so an empty field still holds its column.
        if (i > 0)
            out += ',';
        out += csvField(fields.at(i));
    }
    out += "\r\n";
}

QByteArray timesheetCsv(const Timesheet &sheet)
{
    // Without this mark some spreadsheets take the file for a local code page and garble the
    // accented headings.
    QByteArray out("\xEF\xBB\xBF");
    // These eight headings and the eight cells of each record row below have to stay in the same
    // order.
    csvRow(out, {QCoreApplication::translate("TimesheetExport", "Fecha"), QCoreApplication::translate("TimesheetExport", "Sede"), QCoreApplication::translate("TimesheetExport", "Punto"), QCoreApplication::translate("TimesheetExport", "Entrada"),
                 QCoreApplication::translate("TimesheetExport", "Salida"), QCoreApplication::translate("TimesheetExport", "Duración"), QCoreApplication::translate("TimesheetExport", "Método"), QCoreApplication::translate("TimesheetExport", "Estado")});
    // Each row carries its own date, so days need no heading row. Day totals, the range total and
    // the note are not written.
    for (const TimesheetDay &day : sheet.days)
        for (const TimesheetLine &l : day.lines)
            csvRow(out, {day.day.toString(Qt::ISODate), l.site, l.point, isoInstant(l.record.checkInAt),
                         l.record.checkOutAt ? isoInstant(*l.record.checkOutAt) : QString(), l.duration, l.method, l.state});
    return out;
}

namespace {

// The app's face, unshaped: its contextual forms (the colon between digits) have no character
// behind them, so a reader copying or searching the text would lose them.
QFont sheetFont(int size)
{
    QFont font(QStringLiteral("Inter"));
    // Pixels rather than points: at the writer's 72 dots per inch the two are equal, so the sizes
    // match the layout's units.
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Lays the sheet out top to bottom in points, starting a new page when the next line does not fit.
class PdfLayout {
public:
    // The painter starts on the writer right here, so page size, margins and resolution have to be
    // set before this object is made. The width and height read below depend on them too.
    explicit PdfLayout(QPdfWriter &writer) : m_writer(writer), m_painter(&writer)
    {
        m_width = m_writer.width();
        m_bottom = m_writer.height();
    }

    QPainter &painter() { return m_painter; }
    qreal width() const { return m_width; }
    qreal y() const { return m_y; }
    // Moves down without checking the page's end; callers ask room() first where a break may be
    // needed.
    void advance(qreal dy) { m_y += dy; }
    void room(qreal needed)
    {
        // With a bottom of 757 and y at 745, a row of 15 would end at 760, so it goes to a new
        // page.
        if (m_y + needed <= m_bottom)
            return;
        m_writer.newPage();
        m_y = 0;
    }
    void text(qreal x, qreal w, const QString &t, int size, bool bold = false, Qt::Alignment align = Qt::AlignLeft)
    {
        QFont font = sheetFont(size);
        font.setBold(bold);
        m_painter.setFont(font);
        // Cuts a long text with an ellipsis at the given width, so that it does not run into the
        // next column. Drawing leaves y alone, which lets two texts share a line.
        const QString shown = QFontMetricsF(font).elidedText(t, Qt::ElideRight, w);
        m_painter.drawText(QRectF(x, m_y, w, size * 1.5), align | Qt::AlignVCenter, shown);
    }

private:
    QPdfWriter &m_writer;
    QPainter m_painter;
    qreal m_width = 0;
    qreal m_bottom = 0;
    qreal m_y = 0;
};

} // namespace

QByteArray timesheetPdf(const Timesheet &sheet)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: at its end the painter goes first and then the writer, which
        // completes the PDF in the buffer. Bytes returned before that would be an unfinished file.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(72); // one unit is one point
        writer.setTitle(QCoreApplication::translate("TimesheetExport", "Asistencia – %1").arg(sheet.workerName));
        writer.setCreator(QStringLiteral("Brindle GO"));
        PdfLayout page(writer);
        QPainter &p = page.painter();
        const qreal w = page.width();

        qreal logoWidth = 0;
        if (!sheet.letterhead.logo.isNull()) {
            // Fitted into 96 by 40 with its proportions kept: a logo of 200 by 100 becomes 80 by
            // 40, and the headings beside it give up 88 points.
            const QImage logo = sheet.letterhead.logo.scaled(96, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(QPointF(w - logo.width(), 0), logo);
            logoWidth = logo.width() + 8;
        }
        page.text(0, w - logoWidth, sheet.letterhead.tenantName, 16, true);
        page.advance(26);
        page.text(0, w - logoWidth, QCoreApplication::translate("TimesheetExport", "Registro de asistencia"), 11);
        page.advance(20);
        // By now y is 46, below the logo's greatest height of 40, so this line may use the full
        // width.
        page.text(0, w, sheet.workerName + QStringLiteral(" · ") + sheet.rangeText(), 11, true);
        page.advance(22);
        if (!sheet.note.isEmpty()) {
            p.setFont(sheetFont(9));
            // The wrapped note is measured first, so the table starts 8 points under its real
            // height, however many lines it takes.
            const QRectF box = p.boundingRect(QRectF(0, page.y(), w, 200), Qt::TextWordWrap, sheet.note);
            p.drawText(box, Qt::TextWordWrap, sheet.note);
            page.advance(box.height() + 8);
        }

        // Sede, Punto, Entrada, Salida, Duración, Método, Estado; the day heads its lines.
        const QList<qreal> widths{0.16, 0.22, 0.09, 0.09, 0.12, 0.08, 0.24};
        // The seven shares above add up to 1 of the page's width. Headings and record cells follow
        // their order, and a row with more cells than shares would index past the list.
        const QStringList heads{QCoreApplication::translate("TimesheetExport", "Sede"), QCoreApplication::translate("TimesheetExport", "Punto"), QCoreApplication::translate("TimesheetExport", "Entrada"),
                                QCoreApplication::translate("TimesheetExport", "Salida"), QCoreApplication::translate("TimesheetExport", "Duración"), QCoreApplication::translate("TimesheetExport", "Método"),
                                QCoreApplication::translate("TimesheetExport", "Estado")};
        auto row = [&](const QStringList &cells, bool bold) {
            qreal x = 0;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                // The 4 points taken off leave a gap between neighbouring columns.
                page.text(x, widths.at(i) * w - 4, cells.at(i), 9, bold);
                x += widths.at(i) * w;
            }
            page.advance(15);
        };
        row(heads, true);
        p.drawLine(QPointF(0, page.y()), QPointF(w, page.y()));
        page.advance(4);
        if (sheet.days.isEmpty()) {
            page.text(0, w, QCoreApplication::translate("TimesheetExport", "No hay registros en este rango"), 10);
            page.advance(18);
        }
        for (const TimesheetDay &day : sheet.days) {
            // 36 is the gap of 4, the heading's 17 and one row of 15, so a day's heading is not
            // left alone at the foot of a page.
            page.room(36);
            page.advance(4);
            page.text(0, w * 0.6, day.label + QLatin1Char(' ') + QString::number(day.day.year()), 10, true);
            // An unknown total gives an empty text, so the right side of the heading stays blank.
            page.text(w * 0.6, w * 0.4, sheet.totalText(day.total), 10, true, Qt::AlignRight);
            page.advance(17);
            for (const TimesheetLine &l : day.lines) {
                // Asked for each row, so a long day runs on over the page; the 15 has to match
                // what row() advances.
                page.room(15);
                row({l.site, l.point, l.checkIn, l.checkOut, l.duration, l.method, l.state}, false);
            }
        }
        // Keeps the rule and the total together: 10 points down to the text and 16.5 for its box
        // make 26.5.
        page.room(30);
        p.drawLine(QPointF(0, page.y() + 4), QPointF(w, page.y() + 4));
        page.advance(10);
        page.text(0, w * 0.6, QCoreApplication::translate("TimesheetExport", "Total del rango"), 11, true);
        page.text(w * 0.6, w * 0.4, sheet.total ? durationText(*sheet.total) : QStringLiteral("—"), 11, true, Qt::AlignRight);
    }
    return bytes;
}

std::optional<QString> writeTimesheet(const Timesheet &sheet, TimesheetFormat format, const QString &path)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    // Built up front because opening, writing and committing all report the same message.
    const QString problem = QCoreApplication::translate("TimesheetExport", "No se pudo guardar el archivo en %1. Elige otra carpeta.").arg(folder);
    const QByteArray bytes = format == TimesheetFormat::Pdf ? timesheetPdf(sheet) : timesheetCsv(sheet);
    // Written beside the target and renamed over it at the end: a failure leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return problem;
    // A short write counts as a failure too, and cancelling leaves an existing target as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return problem;
    }
    // The target is replaced only here, so success is not certain until commit() returns true.
    if (!file.commit())
        return problem;
    // None means success; a string is the error to show.
    return std::nullopt;
}

} // namespace brindle
