import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// The worker's attendance home. The history by day takes the middle of the page; for now it is
// the entry into a check-in.
Rectangle {
    id: page
    required property SiteListFacade sites
    objectName: "attendanceHomePage"
    color: Theme.pageGrey

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            Layout.fillWidth: true
            title: "Asistencia"
            onBack: page.StackView.view.pop()
            AttendanceBrandMark {}
        }
        Item {
            objectName: "historyPlace"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Registra tu llegada a un sitio con “Marcar asistencia”."
                font.family: Theme.font
                font.pixelSize: 14
                color: Theme.textMuted
            }
        }
    }

    PrimaryButton {
        objectName: "markAttendanceButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        // rises above a message bar (the window's inset), as a floating button does
        anchors.bottomMargin: 16 + (page.Window.window && page.Window.window.messageBarInset ? page.Window.window.messageBarInset : 0)
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 150 } }
        glyph: Theme.iconAdd
        text: "Marcar asistencia"
        onClicked: page.StackView.view.push(siteList, { sites: page.sites })
    }

    Component {
        id: siteList
        SiteListPage {}
    }
}
