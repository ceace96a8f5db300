pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Ui

// A date-range picker sized for the phone window: one month at a time, a first tap picks the
// start and a second the end. Dates are "yyyy-MM-dd" text, so no time or zone slips in.
// From the keyboard the month grid holds a cursor day: the arrows move it (a week up or down),
// Page Up and Page Down change the month, Enter or Space taps the day, Escape closes.
Popup {
    id: picker
    property string earliest // first date that can be picked
    property string latest   // last date that can be picked
    property string start
    property string end
    signal picked(string start, string end)
    // the screen reader's name of the picker
    readonly property string title: qsTr("Seleccionar rango")

    // the month on show
    property int year: 2026
    property int month: 0 // 0 = January, as MonthGrid counts
    // the day the keyboard is on
    property string cursor

    readonly property var spanish: Qt.locale("es_ES")

    function iso(y, m, d) {
        return y + "-" + (m + 1 < 10 ? "0" : "") + (m + 1) + "-" + (d < 10 ? "0" : "") + d
    }
    function monthKey(y, m) { return y * 12 + m }
    function showMonthOf(text) {
        year = parseInt(text.substring(0, 4))
        month = parseInt(text.substring(5, 7)) - 1
    }
    function openWith(from, to) {
        start = from
        end = to
        cursor = clamp(to)
        showMonthOf(to)
        open()
    }
    function clamp(day) {
        return day < earliest ? earliest : day > latest ? latest : day
    }
    // the cursor `days` away, kept within the dates that can be picked; the month follows it
    function moveCursor(days) {
        const d = new Date(Number(cursor.substring(0, 4)), Number(cursor.substring(5, 7)) - 1,
                           Number(cursor.substring(8, 10)) + days)
        cursor = clamp(iso(d.getFullYear(), d.getMonth(), d.getDate()))
        showMonthOf(cursor)
    }
    // another month on show; the cursor keeps its day of the month there
    function shiftMonth(delta) {
        const first = new Date(year, month + delta, 1)
        year = first.getFullYear()
        month = first.getMonth()
        const last = new Date(year, month + 1, 0).getDate()
        cursor = clamp(iso(year, month, Math.min(Number(cursor.substring(8, 10)) || 1, last)))
    }
    function spokenDay(day) {
        if (day.length === 0)
            return ""
        const m = Number(day.substring(5, 7)) - 1
        let text = qsTr("%1 de %2 de %3").arg(Number(day.substring(8, 10))).arg(spanish.standaloneMonthName(m, Locale.LongFormat))
                   .arg(day.substring(0, 4))
        if (day === start)
            text += ", " + qsTr("inicio del rango")
        else if (day === end)
            text += ", " + qsTr("fin del rango")
        else if (start.length > 0 && end.length > 0 && day > start && day < end)
            text += ", " + qsTr("dentro del rango")
        if (day < earliest || day > latest)
            text += ", " + qsTr("no disponible")
        return text
    }
    function tap(day) {
        if (start.length === 0 || end.length > 0) {
            start = day
            end = ""
        } else if (day < start) {
            end = start
            start = day
        } else {
            end = day
        }
    }
    readonly property bool canGoBack: monthKey(year, month) > monthKey(parseInt(earliest.substring(0, 4)), parseInt(earliest.substring(5, 7)) - 1)
    readonly property bool canGoForward: monthKey(year, month) < monthKey(parseInt(latest.substring(0, 4)), parseInt(latest.substring(5, 7)) - 1)

    objectName: "dateRangePicker"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(358, parent ? parent.width - 32 : 358)
    modal: true
    focus: true
    padding: 16
    background: Rectangle { radius: 16; color: "white" }
    onOpened: grid.forceActiveFocus()
    ReturnFocus { popup: picker }

    // the content fills the popup's content item (a deferred item holds no ids)
    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Label {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Seleccionar rango")
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.textMuted
        }
        Label {
            textFormat: Text.PlainText
            objectName: "pickerSelection"
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: {
                const fmt = d => Number(d.substring(8, 10)) + " " + picker.spanish.standaloneMonthName(Number(d.substring(5, 7)) - 1, Locale.ShortFormat).replace(".", "")
                if (picker.start.length === 0) return qsTr("Elige el primer día")
                return fmt(picker.start) + " – " + (picker.end.length > 0 ? fmt(picker.end) : "…")
            }
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.text
        }
        RowLayout {
            Layout.fillWidth: true
            AppToolButton {
                objectName: "previousMonth"
                enabled: picker.canGoBack
                ToolTip.text: qsTr("Mes anterior")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconChevronLeft; color: parent.enabled ? Theme.text : Theme.border }
                onClicked: picker.shiftMonth(-1)
            }
            Label {
                textFormat: Text.PlainText
                objectName: "pickerMonth"
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                horizontalAlignment: Text.AlignHCenter
                text: {
                    const name = picker.spanish.standaloneMonthName(picker.month, Locale.LongFormat)
                    return name.charAt(0).toUpperCase() + name.slice(1) + " " + picker.year
                }
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.text
            }
            AppToolButton {
                objectName: "nextMonth"
                enabled: picker.canGoForward
                ToolTip.text: qsTr("Mes siguiente")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconChevronRight; color: parent.enabled ? Theme.text : Theme.border }
                onClicked: picker.shiftMonth(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            // Qt 6.4's qmllint finds no type for a control's locale; it is a Locale
            locale: picker.spanish // qmllint disable
            delegate: Label {
                required property string shortName
                text: shortName.charAt(0).toUpperCase()
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                // the row's own font is bold; the initials are not
                font.bold: false
                font.pixelSize: 12
                color: Theme.textMuted
            }
        }
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            Layout.preferredHeight: 6 * 40 // six weeks of rows, whatever the month
            // Qt 6.4's qmllint finds no type for a control's locale; it is a Locale
            locale: picker.spanish // qmllint disable
            year: picker.year
            month: picker.month
            spacing: 0
            activeFocusOnTab: true
            Accessible.role: Accessible.Pane
            Accessible.name: qsTr("Calendario, %1").arg(picker.spokenDay(picker.cursor))
            Keys.onLeftPressed: picker.moveCursor(-1)
            Keys.onRightPressed: picker.moveCursor(1)
            Keys.onUpPressed: picker.moveCursor(-7)
            Keys.onDownPressed: picker.moveCursor(7)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_PageUp && picker.canGoBack)
                    picker.shiftMonth(-1)
                else if (event.key === Qt.Key_PageDown && picker.canGoForward)
                    picker.shiftMonth(1)
                else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                         && !event.isAutoRepeat && picker.cursor.length > 0)
                    picker.tap(picker.cursor)
                else
                    event.accepted = false
            }
            delegate: Item {
                id: cell
                required property int day
                required property bool today
                required property int month
                readonly property bool inMonth: cell.month === grid.month
                readonly property string date: picker.iso(grid.year, grid.month, cell.day)
                readonly property bool allowed: cell.inMonth && cell.date >= picker.earliest && cell.date <= picker.latest
                readonly property bool isEdge: cell.inMonth && (cell.date === picker.start || cell.date === picker.end)
                readonly property bool inside: cell.inMonth && picker.start.length > 0 && picker.end.length > 0
                                               && cell.date > picker.start && cell.date < picker.end
                objectName: cell.inMonth ? "day_" + cell.date : ""
                implicitHeight: 40
                implicitWidth: 40
                Accessible.ignored: !cell.inMonth
                Accessible.role: Accessible.Button
                Accessible.name: picker.spokenDay(cell.date)
                Accessible.onPressAction: if (cell.allowed) picker.tap(cell.date)
                // days of the months around keep their cell, empty
                opacity: cell.inMonth ? 1 : 0
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 4
                    anchors.bottomMargin: 4
                    visible: cell.inside
                    color: Theme.lightOrange
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    radius: 17
                    color: cell.isEdge ? Theme.primaryText : "transparent"
                    border.color: cell.today && !cell.isEdge ? Theme.primary : "transparent"
                }
                Label {
                    anchors.centerIn: parent
                    text: cell.day
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: cell.isEdge ? "white" : cell.allowed ? Theme.text : Theme.border
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: cell.allowed
                    onClicked: {
                        picker.cursor = cell.date
                        picker.tap(cell.date)
                    }
                }
                FocusRing { shown: grid.activeFocus && cell.inMonth && cell.date === picker.cursor; inset: 2; baseRadius: 20 }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Item { Layout.fillWidth: true }
            AppButton {
                objectName: "pickerCancel"
                text: qsTr("Cancelar")
                flat: true
                onClicked: picker.close()
            }
            AppButton {
                objectName: "pickerAccept"
                text: qsTr("Aceptar")
                flat: true
                enabled: picker.start.length > 0
                font.weight: Font.DemiBold
                palette.buttonText: Theme.primaryText
                onClicked: {
                    // a single tap picks a one-day range
                    picker.picked(picker.start, picker.end.length > 0 ? picker.end : picker.start)
                    picker.close()
                }
            }
        }
    }
}
