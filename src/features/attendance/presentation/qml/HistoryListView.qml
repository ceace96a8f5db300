import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Ui

// The history's list: the note that only the newest records are listed above them, a header per
// day and room under the last record for the floating button; the rows are the screen's. Its own
// file, with no bound components: Qt 6.4's list view builds its header, footer and section
// delegates in a context of their own, which a bound component refuses. They reach the rows
// (whose days and note they show) through their view.
ListView {
    header: Item {
        id: head
        width: head.ListView.view ? head.ListView.view.width : 0
        height: cutNote.text.length > 0 ? cutNote.implicitHeight + 12 : 4
        // only the newest records of the range are listed
        Label {
            id: cutNote
            objectName: "historyCutNote"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: 8
            visible: text.length > 0
            text: head.ListView.view && head.ListView.view.model ? head.ListView.view.model.cutNote : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: Theme.textMuted
        }
    }
    // room under the last record for the floating button
    footer: Item {
        id: room
        width: room.ListView.view ? room.ListView.view.width : 0
        height: 96
    }

    section.property: "day"
    section.criteria: ViewSection.FullString
    section.delegate: Item {
        id: dayHeader
        required property string section
        readonly property var day: dayHeader.ListView.view && dayHeader.ListView.view.model
                                   ? dayHeader.ListView.view.model.days[dayHeader.section] : undefined
        width: dayHeader.ListView.view ? dayHeader.ListView.view.width : 0
        height: 40
        // read as one line, before the day's rows
        Accessible.role: Accessible.StaticText
        Accessible.name: !day ? "" : day.total.length > 0 ? day.label + ", " + day.total : day.label
        RowLayout {
            anchors.fill: parent
            anchors.topMargin: 8
            Label {
                objectName: "dayLabel_" + dayHeader.section
                Layout.fillWidth: true
                Accessible.ignored: true
                text: dayHeader.day ? dayHeader.day.label : ""
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.text
            }
            Label {
                objectName: "dayTotal_" + dayHeader.section
                text: dayHeader.day ? dayHeader.day.total : ""
                textFormat: Text.PlainText
                visible: text.length > 0
                Accessible.ignored: true
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Theme.primaryText
            }
        }
    }
}
