pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Attendance
import Brindle.Ui
import Brindle.Auth
import Brindle.Sites
import Brindle.Team

// The worker's attendance home: the records of a date range grouped by day with daily totals,
// what is still only on this device, sync now, and the way into a new check-in.
Page {
    id: page
    required property AttendanceHomeController home
    required property SiteListFacade sites
    required property AuthFacade auth

    // a check-in screen was opened from here: reload when it is gone
    property bool awayForCheckIn: false
    readonly property int kind: home ? home.kind : -1
    // the range on show as a timesheet: made the first time it is asked for, here (a loader
    // cannot build a component of a bound file in Qt 6.4)
    property FilePickerDialog exportDialog: null

    objectName: "attendanceHomePage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Attendance")
    Accessible.ignored: !visible

    // a person starts on marking attendance
    StartFocus { screen: page; target: markButton }

    // Qt 6.4's qmllint takes Qt.callLater for a QJSValue property; it is the method
    Component.onCompleted: Qt.callLater(() => { if (page.home) page.home.start() }) // qmllint disable
    Component.onDestruction: if (home) home.close()
    StackView.onActivated: {
        if (awayForCheckIn) {
            awayForCheckIn = false
            home.reload()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageHeader {
            Layout.fillWidth: true
            title: qsTr("Attendance")
            subtitle: page.home ? page.home.displayName : ""
            backText: qsTr("Volver")
            canGoBack: page.StackView.view !== null && page.StackView.index > 0
            mark: Component { AttendanceBrandMark {} }
            onBack: page.StackView.view.pop()
            AppToolButton {
                objectName: "teamButton"
                visible: page.home.canManageTeam
                ToolTip.text: qsTr("Equipo")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconGroup }
                onClicked: {
                    if (page.StackView.status !== StackView.Active)
                        return
                    const team = page.home.openTeam()
                    if (team)
                        page.StackView.view.push(teamPage, { team: team })
                }
            }
            AppToolButton {
                objectName: "signOutButton"
                ToolTip.text: qsTr("Cerrar sesión")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconLogout }
                onClicked: page.auth.logout()
            }
        }

        // the range on show and the way to change it
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 48
            color: "white"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 4
                spacing: 8
                AppIcon { icon: Theme.iconCalendar; size: 18; color: Theme.textMuted }
                Label {
                    objectName: "rangeLabel"
                    Layout.fillWidth: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: page.home ? page.home.rangeLabel : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.text
                }
                AppToolButton {
                    objectName: "filterButton"
                    Accessible.name: qsTr("Filtrar")
                    onClicked: picker.openWith(page.home.rangeStart, page.home.rangeEnd)
                    contentItem: Row {
                        spacing: 4
                        AppIcon { icon: Theme.iconTune; size: 18; color: Theme.primary; anchors.verticalCenter: parent.verticalCenter }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Filtrar")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.primaryText
                        }
                    }
                }
                AppToolButton {
                    objectName: "exportButton"
                    // stays enabled while an export runs, so the focus it gets back from the dialog stays on it
                    enabled: page.kind === AttendanceHomeController.Loaded
                    ToolTip.text: qsTr("Exportar")
                    ToolTip.visible: hovered
                    contentItem: AppIcon { icon: Theme.iconDownload; size: 20; color: parent.enabled ? Theme.primary : Theme.textFaint }
                    onClicked: {
                        if (page.home.exporting)
                            return
                        if (page.exportDialog === null)
                            page.exportDialog = exportDialogComponent.createObject(page)
                        page.exportDialog.fileName = page.home.exportFileName(page.exportDialog.suffix)
                        page.exportDialog.open()
                    }
                }
                AppToolButton {
                    objectName: "resetRangeButton"
                    visible: page.home !== null && !page.home.isDefaultRange
                    ToolTip.text: qsTr("Última semana")
                    ToolTip.visible: hovered
                    contentItem: AppIcon { icon: Theme.iconClose; size: 20; color: Theme.textMuted }
                    onClicked: page.home.resetRange()
                }
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Theme.border
            }
        }

        // how far a long sync pass has gone; takes no room otherwise
        Rectangle {
            objectName: "syncProgressStrip"
            Layout.fillWidth: true
            visible: syncProgress.text.length > 0
            implicitHeight: visible ? 32 : 0
            color: Theme.primaryContainer
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                AppIcon { icon: Theme.iconSync; size: 16; color: Theme.primaryContainerText }
                Label {
                    id: syncProgress
                    objectName: "syncProgress"
                    Layout.fillWidth: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: page.home ? page.home.syncProgress : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.primaryContainerText
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "historySpinner"
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.kind === AttendanceHomeController.Initial || page.kind === AttendanceHomeController.Loading
                running: visible
            }

            ErrorView {
                objectName: "historyError"
                messageObjectName: "historyErrorText"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: page.kind === AttendanceHomeController.Error
                message: page.home ? page.home.errorMessage : ""
                onRetry: page.home.reload()
            }

            // its header, footer and day headers come with it
            HistoryListView {
                id: list
                objectName: "historyList"
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Historial")
                // rows scrolled up stay under the range bar, not over it
                clip: true
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                visible: page.kind === AttendanceHomeController.Loaded
                model: page.home ? page.home.rows : null
                // a focused record moves to the next with the arrow keys
                keyNavigationEnabled: true
                spacing: 8
                reuseItems: true
                boundsBehavior: Flickable.DragAndOvershootBounds
                // pull to refresh
                onDragEnded: if (contentY < originY - 64) page.home.reload()
                delegate: AttendanceRecordTile {
                    id: record
                    width: list.width
                    // the day lives in the section header; the tile says it too, for the screen reader
                    dayLabel: page.home && page.home.rows.days[ListView.section] ? page.home.rows.days[ListView.section].label : ""
                    // without a network there is nothing a tap could do
                    canSync: !record.synced && page.home.online
                    marked: record.recordId === page.home.markedRecordId
                    onSyncRequested: page.home.syncNow()
                    onRefusalRequested: reason => page.home.showRefusal(reason)
                }

                Label {
                    objectName: "historyEmpty"
                    anchors.horizontalCenter: parent.horizontalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    y: 48 - list.contentY + list.originY
                    visible: list.count === 0
                    text: qsTr("No hay registros en este rango")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: Theme.textMuted
                }
            }
        }
    }

    AppRoundButton {
        id: markButton
        objectName: "markAttendanceButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        // rises above a message bar (the window's inset), as a floating button does
        anchors.bottomMargin: 16
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 150 } }
        width: 64
        height: 64
        ToolTip.text: qsTr("Marcar asistencia")
        ToolTip.visible: hovered
        Accessible.name: qsTr("Marcar asistencia")
        focusRadius: 20
        contentItem: AppIcon { icon: Theme.iconClock; size: 28; color: "white" }
        background: Rectangle {
            radius: 20
            color: markButton.down ? Theme.primaryDark : Theme.primary
        }
        onClicked: {
            if (page.StackView.status !== StackView.Active)
                return
            page.awayForCheckIn = true
            page.StackView.view.push(siteList, { sites: page.sites, checkInPage: checkInPage })
        }
    }

    DateRangePicker {
        id: picker
        earliest: page.home ? page.home.earliestDate : ""
        latest: page.home ? page.home.latestDate : ""
        onPicked: (start, end) => page.home.pickRange(start, end)
    }

    Component {
        id: exportDialogComponent
        FilePickerDialog {
            objectName: "exportDialog"
            title: qsTr("Exportar asistencia")
            saving: true
            folder: page.home.exportFolder
            fileIcon: Theme.iconDescription
            emptyText: qsTr("No hay archivos de este tipo en esta carpeta.")
            formats: [{ label: "PDF", suffix: "pdf" }, { label: "CSV", suffix: "csv" }]
            onSaveRequested: (folder, fileName, format) => page.home.exportTo(folder, fileName, format)
        }
    }

    Component {
        id: siteList
        SiteListPage {}
    }

    // the site list opens a site's check-in, which is this feature's screen
    Component {
        id: checkInPage
        CheckInPage {}
    }

    Component {
        id: teamPage
        TeamPage {}
    }
}
