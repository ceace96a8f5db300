import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// The tenant's people: users (active or not, supervisors marked) and crews with their
// supervisors; create either, switch a user, choose a crew's supervisors.
Rectangle {
    id: page
    required property TeamController team
    readonly property string kind: team ? team.kind : ""
    objectName: "teamPage"
    color: Theme.pageGrey

    Component.onCompleted: team.start()
    Component.onDestruction: team.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            Layout.fillWidth: true
            title: "Equipo"
            onBack: page.StackView.view.pop()
        }
        TabBar {
            id: tabs
            objectName: "teamTabs"
            Layout.fillWidth: true
            AppTabButton { objectName: "usersTab"; text: "Usuarios" }
            AppTabButton { objectName: "crewsTab"; text: "Cuadrillas" }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: page.kind === "initial" || page.kind === "loading"
                running: visible
            }
            ErrorView {
                objectName: "teamError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: page.kind === "error"
                message: page.team.message
                onRetry: page.team.reload()
            }

            StackLayout {
                anchors.fill: parent
                visible: page.kind === "loaded"
                currentIndex: tabs.currentIndex

                // users
                ListView {
                    id: users
                    objectName: "usersList"
                    model: page.team.users
                    footer: Item { width: users.width; height: 88 }
                    delegate: Rectangle {
                        id: userRow
                        required property var modelData
                        objectName: "userRow_" + modelData.id
                        width: users.width
                        height: 64
                        color: "white"
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 8
                            spacing: 12
                            Rectangle {
                                Layout.preferredWidth: 40
                                Layout.preferredHeight: 40
                                radius: 20
                                color: Theme.lightOrange
                                Text {
                                    objectName: "avatarInitial"
                                    anchors.centerIn: parent
                                    text: userRow.modelData.initial
                                    font.pixelSize: 16
                                    font.weight: Font.DemiBold
                                    color: Theme.primary
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Row {
                                    Layout.fillWidth: true
                                    spacing: 6
                                    Text {
                                        objectName: "userName"
                                        width: Math.min(implicitWidth, parent.width - (chip.visible ? chip.width + 6 : 0))
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: userRow.modelData.displayName
                                        elide: Text.ElideRight
                                        font.pixelSize: 15
                                        font.weight: Font.Medium
                                        color: Theme.text
                                    }
                                    Rectangle {
                                        id: chip
                                        objectName: "supervisorChip"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: userRow.modelData.isSupervisor
                                        width: chipText.implicitWidth + 12
                                        height: chipText.implicitHeight + 4
                                        radius: height / 2
                                        color: Theme.lightOrange
                                        Text {
                                            id: chipText
                                            anchors.centerIn: parent
                                            text: "Supervisor"
                                            font.pixelSize: 11
                                            font.weight: Font.DemiBold
                                            color: Theme.primary
                                        }
                                    }
                                }
                                Text {
                                    objectName: "userSubtitle"
                                    text: userRow.modelData.subtitle
                                    font.pixelSize: 12
                                    color: Theme.textMuted
                                }
                            }
                            Switch {
                                objectName: "activeSwitch_" + userRow.modelData.id
                                palette.highlight: Theme.primary
                                checked: userRow.modelData.active
                                onToggled: page.team.setActive(userRow.modelData.id, checked)
                            }
                        }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: users.count === 0
                        text: "No hay usuarios"
                        color: Theme.textMuted
                    }
                }

                // crews
                ListView {
                    id: crews
                    objectName: "crewsList"
                    model: page.team.crews
                    footer: Item { width: crews.width; height: 88 }
                    delegate: Rectangle {
                        id: crewRow
                        required property var modelData
                        objectName: "crewRow_" + modelData.id
                        width: crews.width
                        height: 64
                        color: "white"
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 8
                            spacing: 12
                            Rectangle {
                                Layout.preferredWidth: 40
                                Layout.preferredHeight: 40
                                radius: 20
                                color: Theme.lightOrange
                                AppIcon { anchors.centerIn: parent; icon: Theme.iconGroup; color: Theme.primary; size: 22 }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "crewName"
                                    Layout.fillWidth: true
                                    text: crewRow.modelData.name
                                    elide: Text.ElideRight
                                    font.pixelSize: 15
                                    font.weight: Font.Medium
                                    color: Theme.text
                                }
                                Text {
                                    objectName: "crewSupervisors"
                                    Layout.fillWidth: true
                                    text: crewRow.modelData.supervisorsLine
                                    elide: Text.ElideRight
                                    font.pixelSize: 12
                                    color: Theme.textMuted
                                }
                            }
                            Button {
                                objectName: "assignButton_" + crewRow.modelData.id
                                text: "Asignar"
                                flat: true
                                palette.buttonText: Theme.primary
                                onClicked: assignDialog.openFor(crewRow.modelData)
                            }
                        }
                        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: crews.count === 0
                        text: "No hay cuadrillas"
                        color: Theme.textMuted
                    }
                }
            }
        }
    }

    RoundButton {
        id: addButton
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        anchors.bottomMargin: 16 + (page.Window.window && page.Window.window.messageBarInset ? page.Window.window.messageBarInset : 0)
        height: 52
        radius: 16
        leftPadding: 18
        rightPadding: 20
        text: tabs.currentIndex === 0 ? "Crear usuario" : "Crear cuadrilla"
        contentItem: Row {
            spacing: 8
            AppIcon { icon: Theme.iconAdd; size: 20; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: addButton.text
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: "white"
            }
        }
        background: Rectangle { radius: 16; color: addButton.down ? Theme.primaryDark : Theme.primary }
        onClicked: tabs.currentIndex === 0 ? userDialog.open() : crewDialog.open()
    }

    AppDialog {
        id: userDialog
        objectName: "createUserDialog"
        title: "Crear usuario"
        onAboutToShow: { nameField.text = ""; usernameField.text = ""; supervisorBox.checked = false }
        ColumnLayout {
            width: parent.width
            spacing: 8
            AppTextField {
                id: nameField
                objectName: "newUserName"
                Layout.fillWidth: true
                placeholderText: "Nombre"
                // the keyboard may start words with capitals; what is typed stays as typed ("de la Cruz")
                inputMethodHints: Qt.ImhNoPredictiveText
            }
            AppTextField {
                id: usernameField
                objectName: "newUserUsername"
                Layout.fillWidth: true
                placeholderText: "Usuario"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            }
            CheckBox {
                id: supervisorBox
                objectName: "newUserSupervisor"
                text: "Es supervisor"
            }
        }
        footer: DialogButtonBox {
            background: null
            palette.buttonText: Theme.primary
            Button { objectName: "createUserCancel"; text: "Cancelar"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                objectName: "createUserConfirm"
                text: "Crear"
                flat: true
                onClicked: if (page.team.createUser(nameField.text, usernameField.text, supervisorBox.checked)) userDialog.close()
            }
        }
    }

    AppDialog {
        id: crewDialog
        objectName: "createCrewDialog"
        title: "Crear cuadrilla"
        onAboutToShow: crewField.text = ""
        onOpened: crewField.forceActiveFocus()
        AppTextField {
            id: crewField
            objectName: "newCrewName"
            width: parent.width
            placeholderText: "Nombre de la cuadrilla"
            inputMethodHints: Qt.ImhNoPredictiveText
        }
        footer: DialogButtonBox {
            background: null
            palette.buttonText: Theme.primary
            Button { objectName: "createCrewCancel"; text: "Cancelar"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                objectName: "createCrewConfirm"
                text: "Crear"
                flat: true
                onClicked: if (page.team.createCrew(crewField.text)) crewDialog.close()
            }
        }
    }

    AppDialog {
        id: assignDialog
        objectName: "assignDialog"
        property string crewId
        // ids in the order chosen; ids of people no longer offered stay and are saved again
        property var selected: []
        property var candidates: []
        function openFor(crew) {
            crewId = crew.id
            selected = crew.supervisorIds.slice()
            candidates = page.team.candidates
            open()
        }
        function toggle(id, on) {
            const rest = selected.filter(x => x !== id)
            selected = on ? rest.concat([id]) : rest
        }
        width: Math.min(358, page.width - 32)
        title: "Asignar supervisores"
        ColumnLayout {
            width: parent.width
            Text {
                objectName: "noCandidates"
                Layout.fillWidth: true
                visible: assignDialog.candidates.length === 0
                wrapMode: Text.Wrap
                text: "No hay supervisores disponibles. Marca usuarios como supervisor primero."
                font.pixelSize: 14
                color: Theme.text
            }
            Repeater {
                model: assignDialog.candidates
                delegate: CheckDelegate {
                    required property var modelData
                    objectName: "candidate_" + modelData.id
                    Layout.fillWidth: true
                    checked: assignDialog.selected.indexOf(modelData.id) >= 0
                    onToggled: assignDialog.toggle(modelData.id, checked)
                    contentItem: ColumnLayout {
                        spacing: 0
                        Text { text: modelData.displayName; font.family: Theme.font; font.pixelSize: 15; color: Theme.text }
                        Text { text: "@" + modelData.username; font.family: Theme.font; font.pixelSize: 12; color: Theme.textMuted }
                    }
                }
            }
        }
        footer: DialogButtonBox {
            background: null
            palette.buttonText: Theme.primary
            Button { objectName: "assignCancel"; text: "Cancelar"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { objectName: "assignSave"; text: "Guardar"; flat: true; onClicked: assignDialog.accept() }
        }
        onAccepted: page.team.assignSupervisors(crewId, selected)
    }
}
