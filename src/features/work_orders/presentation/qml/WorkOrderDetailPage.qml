pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.WorkOrders
import Brindle.Ui

// One work order: start it, install its items one by one, complete it or report a blockage.
Page {
    id: page
    required property WorkOrderDetailController detail
    readonly property int kind: detail ? detail.kind : -1
    objectName: "workOrderDetailPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Orden de servicio")
    Accessible.ignored: !visible

    Component.onCompleted: detail.start()
    Component.onDestruction: detail.close()

    // a person starts on the order's next step: start it, install the first item left, complete it
    property int itemsRevision: 0 // the rows come and go; the lookup below runs again with them
    readonly property Item firstInstall: page.itemsRevision >= 0 ? page.findFirstInstall(page.installing) : null
    // the item just installed: its "Instalar" is on its way out, the focus goes on past it
    property string installing: ""
    function findFirstInstall(skipped) {
        for (let i = 0; i < itemRepeater.count; ++i) {
            const row = itemRepeater.itemAt(i)
            if (row && row.canInstall && row.itemId !== skipped)
                return row.installButton
        }
        return null
    }
    StartFocus {
        screen: page
        // while an action runs, nothing: a second Enter must not go back mid-request
        target: page.startItem
    }
    readonly property Item startItem: {
        if (page.kind === WorkOrderDetailController.Loading)
            return null
        if (page.kind !== WorkOrderDetailController.Found)
            return header.backButton
        if (startButton.visible)
            return startButton
        if (page.firstInstall !== null)
            return page.firstInstall
        return completeButton.enabled ? completeButton : header.backButton
    }
    // Tab moves through the order; the view scrolls to show where the focus went
    Connections {
        target: page.Window
        function onActiveFocusItemChanged() { scroller.reveal(page.Window.activeFocusItem) }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("Orden de servicio")
            onBack: page.StackView.view.pop()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.kind === WorkOrderDetailController.Loading
                running: visible
            }
            Label {
                objectName: "orderMissing"
                anchors.centerIn: parent
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                visible: page.kind === WorkOrderDetailController.Missing
                text: qsTr("Orden no encontrada")
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: Theme.textMuted
            }

            Flickable {
                id: scroller
                objectName: "orderDetail"
                anchors.fill: parent
                visible: page.kind === WorkOrderDetailController.Found
                contentHeight: body.implicitHeight + 32
                clip: true

                function reveal(item) {
                    if (!item || !scroller.visible)
                        return
                    let inside = false
                    for (let p = item; p && !inside; p = p.parent)
                        inside = p === body
                    if (!inside)
                        return
                    const top = item.mapToItem(scroller.contentItem, 0, 0).y - 8
                    const bottom = top + item.height + 16
                    const most = Math.max(0, scroller.contentHeight - scroller.height)
                    if (top < scroller.contentY)
                        scroller.contentY = Math.max(0, top)
                    else if (bottom > scroller.contentY + scroller.height)
                        scroller.contentY = Math.min(most, bottom - scroller.height)
                }

                ColumnLayout {
                    id: body
                    x: 16
                    y: 16
                    width: scroller.width - 32
                    spacing: 12

                    // Anchored rather than laid out: a wrapping title in a row layout leaves the chip behind.
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: Math.max(titleText.implicitHeight, chip.implicitHeight)
                        Label {
                            id: titleText
                            objectName: "orderTitle"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            anchors.left: parent.left
                            anchors.right: chip.left
                            anchors.rightMargin: 8
                            text: page.detail.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            color: Theme.text
                        }
                        WorkOrderStatusChip {
                            id: chip
                            objectName: "statusChip"
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.topMargin: Math.max(0, (titleText.font.pixelSize * 1.2 - height) / 2)
                            label: page.detail.statusLabel
                            tone: page.detail.statusTone
                        }
                    }
                    // A change made here that the back end refused for good, and its reason.
                    Rectangle {
                        objectName: "refusalBox"
                        Layout.fillWidth: true
                        visible: page.detail.refusal.length > 0
                        implicitHeight: refusalColumn.implicitHeight + 20
                        radius: 10
                        color: Theme.dangerContainer
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("Rechazado: %1").arg(page.detail.refusal)
                        Column {
                            id: refusalColumn
                            x: 12
                            y: 10
                            width: parent.width - 24
                            spacing: 2
                            Label {
                                Accessible.ignored: true
                                text: qsTr("Rechazado")
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Theme.danger
                            }
                            Label {
                                objectName: "refusalText"
                                Accessible.ignored: true
                                width: parent.width
                                text: page.detail.refusal
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: Theme.text
                            }
                        }
                    }
                    Label {
                        objectName: "progressText"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: page.detail.progressText
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: Theme.textMuted
                    }
                    Label {
                        objectName: "orderNotes"
                        Layout.fillWidth: true
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        visible: page.detail.notes.length > 0
                        text: page.detail.notes
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: Theme.textMuted
                    }
                    PrimaryButton {
                        id: startButton
                        objectName: "startButton"
                        Layout.fillWidth: true
                        visible: page.detail.canStart
                        glyph: Theme.iconPlay
                        text: qsTr("Iniciar orden")
                        onClicked: page.detail.startWork()
                    }
                    Label {
                        Layout.topMargin: 4
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: qsTr("Ítems")
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: Theme.text
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: itemColumn.implicitHeight
                        radius: 12
                        color: "white"
                        border.color: Theme.border
                        Column {
                            id: itemColumn
                            width: parent.width
                            Repeater {
                                id: itemRepeater
                                model: page.detail.items
                                onItemAdded: page.itemsRevision++
                                onItemRemoved: page.itemsRevision++
                                delegate: WorkOrderItemRow {
                                    width: itemColumn.width
                                    onInstallRequested: (itemId, description) => {
                                        page.installing = ""
                                        installDialog.openFor(itemId, description)
                                    }
                                }
                            }
                        }
                    }
                    AppButton {
                        id: reportButton
                        objectName: "reportButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        implicitHeight: 48
                        visible: page.detail.canReport
                        text: qsTr("Reportar bloqueo")
                        font.family: Theme.font
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        contentItem: Item {
                            // the icon and the text side by side, 8 px right of the middle as they have always been
                            Row {
                                x: (parent.width - width) / 2 + 8
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                AppIcon { anchors.verticalCenter: parent.verticalCenter; icon: Theme.iconBlock; size: 20; color: Theme.danger }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: reportButton.text
                                    textFormat: Text.PlainText
                                    font: reportButton.font
                                    color: Theme.danger
                                }
                            }
                        }
                        background: Rectangle {
                            radius: Theme.radius
                            color: reportButton.down ? Theme.dangerContainer : "transparent"
                            border.color: Theme.danger
                        }
                        onClicked: blockageDialog.open()
                    }
                    PrimaryButton {
                        id: completeButton
                        objectName: "completeButton"
                        Layout.fillWidth: true
                        glyph: Theme.iconCheckCircle
                        text: qsTr("Completar orden")
                        enabled: page.detail.canComplete
                        onClicked: page.detail.complete()
                    }
                    Label {
                        objectName: "completeHint"
                        Layout.fillWidth: true
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        visible: page.detail.showHint
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("Instala todos los ítems para poder completar la orden.")
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.textMuted
                    }
                }
            }
        }
    }

    InstallItemDialog {
        id: installDialog
        detail: page.detail
        onInstalled: itemId => page.installing = itemId
    }

    ReportBlockageDialog {
        id: blockageDialog
        detail: page.detail
    }
}
