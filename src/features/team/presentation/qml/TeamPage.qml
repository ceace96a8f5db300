pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Team
import Brindle.Ui

// The tenant's people: users (active or not, supervisors marked) and crews with their
// supervisors; create either, switch a user, choose a crew's supervisors.
Page {
    id: page
    required property TeamController team
    readonly property int kind: team ? team.kind : -1
    objectName: "teamPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Equipo")
    Accessible.ignored: !visible

    // a person starts on the tabs
    StartFocus { screen: page; target: tabs.currentItem }

    Component.onCompleted: team.start()
    Component.onDestruction: team.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            Layout.fillWidth: true
            title: qsTr("Equipo")
            onBack: page.StackView.view.pop()
        }
        TabBar {
            id: tabs
            objectName: "teamTabs"
            Layout.fillWidth: true
            AppTabButton { objectName: "usersTab"; text: qsTr("Usuarios") }
            AppTabButton { objectName: "crewsTab"; text: qsTr("Cuadrillas") }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.kind === TeamController.Initial || page.kind === TeamController.Loading
                running: visible
            }
            ErrorView {
                objectName: "teamError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: page.kind === TeamController.Error
                message: page.team.message
                onRetry: page.team.reload()
            }

            StackLayout {
                anchors.fill: parent
                visible: page.kind === TeamController.Loaded
                currentIndex: tabs.currentIndex

                // users
                ListView {
                    id: users
                    objectName: "usersList"
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Usuarios")
                    model: page.team.users
                    // a focused row moves to the next with the arrow keys
                    keyNavigationEnabled: true
                    // room under the last row for the add button: a margin, as Qt 6.4 builds no footer in a bound file
                    bottomMargin: 88
                    delegate: TeamUserRow {
                        width: users.width
                        onActiveToggled: (userId, on) => page.team.setActive(userId, on)
                    }
                    Label {
                        anchors.centerIn: parent
                        visible: users.count === 0
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: qsTr("No hay usuarios")
                        textFormat: Text.PlainText
                        color: Theme.textMuted
                    }
                }

                // crews
                ListView {
                    id: crews
                    objectName: "crewsList"
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Cuadrillas")
                    model: page.team.crews
                    keyNavigationEnabled: true
                    bottomMargin: 88
                    delegate: CrewRow {
                        width: crews.width
                        onAssignRequested: (crewId, supervisorIds) => assignDialog.openFor(crewId, supervisorIds)
                    }
                    Label {
                        anchors.centerIn: parent
                        visible: crews.count === 0
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: qsTr("No hay cuadrillas")
                        textFormat: Text.PlainText
                        color: Theme.textMuted
                    }
                }
            }
        }
    }

    AppRoundButton {
        id: addButton
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        anchors.bottomMargin: 16
        height: 52
        radius: 16
        leftPadding: 18
        rightPadding: 20
        text: tabs.currentIndex === 0 ? qsTr("Crear usuario") : qsTr("Crear cuadrilla")
        contentItem: Row {
            spacing: 8
            AppIcon { icon: Theme.iconAdd; size: 20; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: addButton.text
                textFormat: Text.PlainText
                // large bold: white on the brand orange is 3.1:1
                font.pixelSize: 19
                font.weight: Font.Bold
                color: "white"
            }
        }
        background: Rectangle { radius: 16; color: addButton.down ? Theme.primaryDark : Theme.primary }
        onClicked: tabs.currentIndex === 0 ? userDialog.open() : crewDialog.open()
    }

    CreateUserDialog {
        id: userDialog
        team: page.team
    }

    CreateCrewDialog {
        id: crewDialog
        team: page.team
    }

    AssignSupervisorsDialog {
        id: assignDialog
        team: page.team
        width: Math.min(358, page.width - 32)
    }
}
