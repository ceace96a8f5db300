pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Supervisor
import Brindle.Ui
import Brindle.Auth
import Brindle.Qr
import Brindle.Team

// Who is checked in right now, by site; a supervisor may close a forgotten check-in, manage the
// team and turn the device into a QR terminal.
Page {
    id: page
    required property SupervisorDashboardController dashboard
    required property AuthFacade auth

    readonly property int kind: dashboard ? dashboard.kind : -1

    Component.onCompleted: if (dashboard) dashboard.start()
    Component.onDestruction: if (dashboard) dashboard.close()
    objectName: "supervisorDashboardPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Supervisión")
    Accessible.ignored: !visible

    // a person starts on the first worker on site; with nobody, on retry or on refresh
    StartFocus {
        screen: page
        target: page.startItem
    }
    // the record whose "Cerrar" was confirmed: its row is on its way out
    property string closing: ""
    readonly property Item startItem: {
        const row = groups.visible ? groups.currentItem : null
        if (page.kind === SupervisorDashboardController.Loaded && row !== null)
            return row.recordId !== page.closing ? row : null
        // after a closing the focus waits for the rows that stay
        if (page.kind === SupervisorDashboardController.Loading && page.closing.length > 0)
            return null
        return dashboardError.visible ? dashboardError.retryButton : refreshButton
    }

    // "2 activos": the badge of a site's header
    function siteBadge(site) {
        return page.dashboard.groups.siteBadges[site] || ""
    }
    function confirmClose(record) {
        page.closing = ""
        confirm.record = record
        confirm.open()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            Layout.fillWidth: true
            title: qsTr("Supervisión")
            subtitle: page.dashboard ? page.dashboard.displayName : ""
            backText: qsTr("Atrás")
            canGoBack: page.StackView.view !== null && page.StackView.index > 0
            mark: SupervisorBrandMark {}
            onBack: page.StackView.view.pop()
            AppToolButton {
                objectName: "teamButton"
                visible: page.dashboard.canManageTeam
                ToolTip.text: qsTr("Equipo")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconGroup }
                onClicked: {
                    if (page.StackView.status !== StackView.Active)
                        return
                    const team = page.dashboard.openTeam()
                    if (team)
                        page.StackView.view.push(teamPage, { team: team })
                }
            }
            AppToolButton {
                objectName: "qrHostButton"
                visible: page.dashboard.canQrHost
                ToolTip.text: qsTr("Modo QR Host")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconQrCode }
                onClicked: {
                    if (page.StackView.status !== StackView.Active)
                        return
                    const setup = page.dashboard.openQrHostSetup()
                    if (setup)
                        page.StackView.view.push(qrHostSetup, { setup: setup })
                }
            }
            AppToolButton {
                id: refreshButton
                objectName: "refreshButton"
                Accessible.name: qsTr("Actualizar")
                contentItem: AppIcon { icon: Theme.iconRefresh }
                onClicked: page.dashboard.reload()
            }
            AppToolButton {
                objectName: "signOutButton"
                ToolTip.text: qsTr("Cerrar sesión")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconLogout }
                onClicked: page.auth.logout()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.kind === SupervisorDashboardController.Initial || page.kind === SupervisorDashboardController.Loading
                running: visible
            }

            ErrorView {
                id: dashboardError
                objectName: "dashboardError"
                messageObjectName: "dashboardErrorText"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: page.kind === SupervisorDashboardController.Error
                message: page.dashboard.message
                onRetry: page.dashboard.reload()
            }

            ListView {
                id: groups
                objectName: "siteGroups"
                Accessible.role: Accessible.List
                Accessible.name: qsTr("En sitio ahora")
                anchors.fill: parent
                visible: page.kind === SupervisorDashboardController.Loaded
                model: page.dashboard.groups
                // a focused row moves to the next with the arrow keys
                keyNavigationEnabled: true
                // rows that arrive in an empty list leave none current: the first one is, for the focus to start on
                onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
                // pull to refresh: the gesture ends at once, the load runs on
                onDragEnded: if (contentY < originY - topMargin - 64) page.dashboard.reload()
                topMargin: 8

                // one section per site: its name and how many are active there
                section.property: "siteName"
                section.criteria: ViewSection.FullString
                section.delegate: SiteGroupHeader {}

                delegate: Rectangle {
                    id: tile
                    required property int index
                    required property string recordId
                    required property string userName
                    required property string detail
                    // the last row of a site carries the line under its group
                    readonly property bool lastOfSite: tile.ListView.nextSection !== tile.ListView.section
                    objectName: "activeRecord_" + tile.recordId
                    width: groups.width
                    height: tile.lastOfSite ? 65 : 64
                    color: "white"
                    // The row reads out who and since when; the arrow keys land on it and hand the
                    // focus on to its "Cerrar" when there is one.
                    readonly property bool firstOfSite: tile.ListView.previousSection !== tile.ListView.section
                    Accessible.role: Accessible.ListItem
                    Accessible.name: (tile.firstOfSite ? tile.ListView.section + ", " + page.siteBadge(tile.ListView.section) + ": " : "")
                                     + tile.userName + ", " + tile.detail
                    onActiveFocusChanged: {
                        if (!tile.activeFocus)
                            return
                        groups.currentIndex = tile.index
                        if (closeButton.visible)
                            closeButton.forceActiveFocus(Qt.TabFocusReason)
                    }
                    FocusRing { shown: tile.activeFocus; inset: 2; baseRadius: 0 }
                    RowLayout {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.leftMargin: 16
                        anchors.rightMargin: 8
                        height: 64
                        spacing: 12
                        Rectangle {
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            radius: 20
                            color: Theme.lightOrange
                            AppIcon { anchors.centerIn: parent; icon: Theme.iconPerson; color: Theme.primaryText; size: 22 }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "workerName"
                                Layout.fillWidth: true
                                text: tile.userName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.weight: Font.Medium
                                color: Theme.text
                            }
                            Label {
                                objectName: "recordDetail"
                                Layout.fillWidth: true
                                text: tile.detail
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 12
                                color: Theme.textMuted
                            }
                        }
                        AppButton {
                            id: closeButton
                            objectName: "closeRecordButton_" + tile.recordId
                            visible: page.dashboard.canClose
                            Accessible.name: qsTr("Cerrar asistencia de %1").arg(tile.userName)
                            onActiveFocusChanged: if (activeFocus) groups.currentIndex = tile.index
                            flat: true
                            text: qsTr("Cerrar")
                            font.family: Theme.font
                            font.weight: Font.DemiBold
                            palette.buttonText: Theme.error
                            onClicked: page.confirmClose({ id: tile.recordId, userName: tile.userName, opener: closeButton })
                        }
                    }
                    Rectangle { visible: tile.lastOfSite; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
                }

                Label {
                    objectName: "nobodyActive"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    y: 120 - groups.contentY + groups.originY - groups.topMargin
                    visible: groups.count === 0
                    text: qsTr("Nadie activo en sitio ahora mismo")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.textMuted
                }
            }
        }
    }

    AppDialog {
        id: confirm
        objectName: "closeDialog"
        property var record: null
        title: qsTr("Cerrar asistencia")
        // a closing is final: the dialog opens on "Cancelar"
        onOpened: closeCancel.forceActiveFocus()
        Label {
            objectName: "closeDialogText"
            width: parent.width
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            text: confirm.record ? qsTr("¿Cerrar el check-in de %1?").arg(confirm.record.userName) : ""
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.text
        }
        footer: DialogButtonBox {
            background: null
            AppButton {
                id: closeCancel
                objectName: "closeDialogCancel"
                text: qsTr("Cancelar")
                flat: true
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
            AppButton {
                objectName: "closeDialogConfirm"
                text: qsTr("Cerrar")
                flat: true
                palette.buttonText: Theme.error
                onClicked: {
                    // the row goes with its "Cerrar": the focus goes on to the row that takes its place
                    page.closing = confirm.record ? confirm.record.id : ""
                    confirm.releaseOpener()
                    confirm.accept()
                }
            }
        }
        onAccepted: if (record) page.dashboard.closeRecord(record.id)
    }

    Component {
        id: qrHostSetup
        QrHostSetupPage {}
    }

    Component {
        id: teamPage
        TeamPage {}
    }
}
