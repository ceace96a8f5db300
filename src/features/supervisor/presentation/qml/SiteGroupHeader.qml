import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Supervisor
import Brindle.Ui

// The header of one site's rows on the dashboard: its name and how many are active there. A
// component of its own, made in no bound file: Qt 6.4's ListView builds a section's header in a
// context of its own, which a component bound to the page refuses. It reads only the list it is in.
Component {
    RowLayout {
        id: group
        required property string section
        readonly property ActiveRecordListModel records: group.ListView.view ? group.ListView.view.model : null
        objectName: "siteGroup_" + group.section
        width: group.ListView.view ? group.ListView.view.width : 0
        height: 44
        Label {
            objectName: "groupName"
            Layout.leftMargin: 16
            // the site is read with its first row: a header item comes after it in the tree
            Accessible.ignored: true
            Layout.fillWidth: true
            text: group.section
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.Bold
            color: Theme.text
        }
        Rectangle {
            Layout.rightMargin: 16
            implicitWidth: badge.implicitWidth + 16
            implicitHeight: badge.implicitHeight + 6
            radius: height / 2
            color: Theme.successContainer
            Label {
                id: badge
                objectName: "groupBadge"
                anchors.centerIn: parent
                Accessible.ignored: true
                text: group.records ? group.records.siteBadges[group.section] || "" : ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.success
            }
        }
    }
}
