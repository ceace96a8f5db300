import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// A date-range picker sized for the phone window: one month at a time, a first tap picks the
// start and a second the end. Dates are "yyyy-MM-dd" text, so no time or zone slips in.
Popup {
    id: picker
    property string earliest // first date that can be picked
    property string latest   // last date that can be picked
    property string start
    property string end
    signal picked(string start, string end)

    // the month on show
    property int year: 2026
    property int month: 0 // 0 = January, as MonthGrid counts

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
        showMonthOf(to)
        open()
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

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            text: "Seleccionar rango"
            font.family: Theme.font
            font.pixelSize: 13
            color: Theme.textMuted
        }
        Text {
            objectName: "pickerSelection"
            Layout.fillWidth: true
            text: {
                const fmt = d => Number(d.substring(8, 10)) + " " + picker.spanish.standaloneMonthName(Number(d.substring(5, 7)) - 1, Locale.ShortFormat).replace(".", "")
                if (picker.start.length === 0) return "Elige el primer día"
                return fmt(picker.start) + " – " + (picker.end.length > 0 ? fmt(picker.end) : "…")
            }
            font.family: Theme.font
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.text
        }
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonth"
                enabled: picker.canGoBack
                ToolTip.text: "Mes anterior"
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconChevronLeft; color: parent.enabled ? Theme.text : Theme.border }
                onClicked: { if (picker.month === 0) { picker.month = 11; picker.year -= 1 } else picker.month -= 1 }
            }
            Text {
                objectName: "pickerMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: {
                    const name = picker.spanish.standaloneMonthName(picker.month, Locale.LongFormat)
                    return name.charAt(0).toUpperCase() + name.slice(1) + " " + picker.year
                }
                font.family: Theme.font
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.text
            }
            ToolButton {
                objectName: "nextMonth"
                enabled: picker.canGoForward
                ToolTip.text: "Mes siguiente"
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconChevronRight; color: parent.enabled ? Theme.text : Theme.border }
                onClicked: { if (picker.month === 11) { picker.month = 0; picker.year += 1 } else picker.month += 1 }
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: picker.spanish
            delegate: Text {
                text: model.shortName.charAt(0).toUpperCase()
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.font
                font.pixelSize: 12
                color: Theme.textMuted
            }
        }
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            Layout.preferredHeight: 6 * 40 // six weeks of rows, whatever the month
            locale: picker.spanish
            year: picker.year
            month: picker.month
            spacing: 0
            delegate: Item {
                id: cell
                // the grid's own context properties: it cannot hand them over as required ones
                readonly property int day: model.day
                readonly property bool today: model.today
                readonly property bool inMonth: model.month === grid.month
                readonly property string date: picker.iso(grid.year, grid.month, day)
                readonly property bool allowed: inMonth && date >= picker.earliest && date <= picker.latest
                readonly property bool isEdge: inMonth && (date === picker.start || date === picker.end)
                readonly property bool inside: inMonth && picker.start.length > 0 && picker.end.length > 0
                                               && date > picker.start && date < picker.end
                objectName: inMonth ? "day_" + date : ""
                implicitHeight: 40
                implicitWidth: 40
                // days of the months around keep their cell, empty
                opacity: inMonth ? 1 : 0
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
                    color: cell.isEdge ? Theme.primary : "transparent"
                    border.color: cell.today && !cell.isEdge ? Theme.primary : "transparent"
                }
                Text {
                    anchors.centerIn: parent
                    text: cell.day
                    font.family: Theme.font
                    font.pixelSize: 14
                    color: cell.isEdge ? "white" : cell.allowed ? Theme.text : Theme.border
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: cell.allowed
                    onClicked: picker.tap(cell.date)
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Item { Layout.fillWidth: true }
            Button {
                objectName: "pickerCancel"
                text: "Cancelar"
                flat: true
                font.family: Theme.font
                onClicked: picker.close()
            }
            Button {
                objectName: "pickerAccept"
                text: "Aceptar"
                flat: true
                enabled: picker.start.length > 0
                font.family: Theme.font
                font.weight: Font.DemiBold
                palette.buttonText: Theme.primary
                onClicked: {
                    // a single tap picks a one-day range
                    picker.picked(picker.start, picker.end.length > 0 ? picker.end : picker.start)
                    picker.close()
                }
            }
        }
    }
}
