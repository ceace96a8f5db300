import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// One work order: start it, install its items one by one, complete it or report a blockage.
Rectangle {
    id: page
    required property WorkOrderDetailController detail
    readonly property string kind: detail ? detail.kind : ""
    objectName: "workOrderDetailPage"
    color: Theme.pageGrey

    Component.onCompleted: detail.start()
    Component.onDestruction: detail.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            Layout.fillWidth: true
            title: "Orden de servicio"
            onBack: page.StackView.view.pop()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: page.kind === "loading"
                running: visible
            }
            Text {
                objectName: "orderMissing"
                anchors.centerIn: parent
                visible: page.kind === "missing"
                text: "Orden no encontrada"
                font.family: Theme.font
                font.pixelSize: 15
                color: Theme.textMuted
            }

            Flickable {
                id: scroller
                objectName: "orderDetail"
                anchors.fill: parent
                visible: page.kind === "found"
                contentHeight: body.implicitHeight + 32
                clip: true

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
                        Text {
                            id: titleText
                            objectName: "orderTitle"
                            anchors.left: parent.left
                            anchors.right: chip.left
                            anchors.rightMargin: 8
                            text: page.detail.title
                            wrapMode: Text.Wrap
                            font.family: Theme.font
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
                            textColor: page.detail.statusColor
                            background: page.detail.statusBackground
                        }
                    }
                    Text {
                        objectName: "progressText"
                        text: page.detail.progressText
                        font.family: Theme.font
                        font.pixelSize: 14
                        color: Theme.textMuted
                    }
                    Text {
                        objectName: "orderNotes"
                        Layout.fillWidth: true
                        visible: page.detail.notes.length > 0
                        text: page.detail.notes
                        wrapMode: Text.Wrap
                        font.family: Theme.font
                        font.pixelSize: 14
                        color: Theme.textMuted
                    }
                    PrimaryButton {
                        objectName: "startButton"
                        Layout.fillWidth: true
                        visible: page.detail.canStart
                        glyph: Theme.iconPlay
                        text: "Iniciar orden"
                        onClicked: page.detail.startWork()
                    }
                    Text {
                        Layout.topMargin: 4
                        text: "Ítems"
                        font.family: Theme.font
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
                                model: page.detail.items
                                delegate: Item {
                                    id: itemRow
                                    required property var modelData
                                    required property int index
                                    objectName: "itemRow_" + modelData.id
                                    width: itemColumn.width
                                    height: Math.max(60, itemText.implicitHeight + 20)
                                    RowLayout {
                                        anchors.fill: parent
                                        anchors.leftMargin: 14
                                        anchors.rightMargin: 10
                                        spacing: 12
                                        AppIcon {
                                            icon: itemRow.modelData.installed ? Theme.iconCheckCircle : Theme.iconEmptyCircle
                                            color: itemRow.modelData.installed ? Theme.successBright : Theme.textFaint
                                            size: 24
                                        }
                                        ColumnLayout {
                                            id: itemText
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Text {
                                                Layout.fillWidth: true
                                                text: itemRow.modelData.description
                                                wrapMode: Text.Wrap
                                                font.family: Theme.font
                                                font.pixelSize: 15
                                                color: Theme.text
                                            }
                                            Text {
                                                objectName: "itemSubtitle_" + itemRow.modelData.id
                                                Layout.fillWidth: true
                                                text: itemRow.modelData.subtitle
                                                wrapMode: Text.Wrap
                                                font.family: Theme.font
                                                font.pixelSize: 13
                                                color: Theme.textMuted
                                            }
                                        }
                                        Button {
                                            objectName: "installButton_" + itemRow.modelData.id
                                            visible: itemRow.modelData.canInstall
                                            text: "Instalar"
                                            flat: true
                                            font.family: Theme.font
                                            font.weight: Font.DemiBold
                                            palette.buttonText: Theme.primary
                                            onClicked: installDialog.openFor(itemRow.modelData)
                                        }
                                        Text {
                                            objectName: "installedText_" + itemRow.modelData.id
                                            visible: itemRow.modelData.installed
                                            text: "Instalado"
                                            font.family: Theme.font
                                            font.pixelSize: 14
                                            font.weight: Font.Medium
                                            color: Theme.success
                                        }
                                    }
                                    Rectangle {
                                        visible: itemRow.index > 0
                                        width: parent.width
                                        height: 1
                                        color: Theme.border
                                    }
                                }
                            }
                        }
                    }
                    Button {
                        id: reportButton
                        objectName: "reportButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        implicitHeight: 48
                        visible: page.detail.canReport
                        text: "Reportar bloqueo"
                        font.family: Theme.font
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        contentItem: Row {
                            spacing: 8
                            Item { width: (reportButton.availableWidth - blockIcon.width - blockText.implicitWidth - 8) / 2; height: 1 }
                            AppIcon { id: blockIcon; anchors.verticalCenter: parent.verticalCenter; icon: Theme.iconBlock; size: 20; color: Theme.danger }
                            Text {
                                id: blockText
                                anchors.verticalCenter: parent.verticalCenter
                                text: reportButton.text
                                font: reportButton.font
                                color: Theme.danger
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
                        objectName: "completeButton"
                        Layout.fillWidth: true
                        glyph: Theme.iconCheckCircle
                        text: "Completar orden"
                        enabled: page.detail.canComplete
                        onClicked: page.detail.complete()
                    }
                    Text {
                        objectName: "completeHint"
                        Layout.fillWidth: true
                        visible: page.detail.showHint
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "Instala todos los ítems para poder completar la orden."
                        font.family: Theme.font
                        font.pixelSize: 12
                        color: Theme.textMuted
                    }
                }
            }
        }
    }

    AppDialog {
        id: installDialog
        objectName: "installDialog"
        property var item: null
        title: "Instalar ítem"
        function openFor(item) {
            installDialog.item = item
            notesField.text = ""
            open()
        }
        Column {
            width: parent.width
            spacing: 12
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: installDialog.item ? installDialog.item.description : ""
                font.family: Theme.font
                font.pixelSize: 14
                color: Theme.textMuted
            }
            AppTextArea {
                id: notesField
                objectName: "notesField"
                width: parent.width
                placeholderText: "Notas (opcional)"
                maxLines: 2
            }
        }
        footer: DialogButtonBox {
            background: null
            palette.buttonText: Theme.primary
            Button { objectName: "installCancel"; text: "Cancelar"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                objectName: "installConfirm"
                text: "Instalar"
                flat: true
                onClicked: {
                    page.detail.install(installDialog.item.id, notesField.text)
                    installDialog.close()
                }
            }
        }
    }

    AppDialog {
        id: blockageDialog
        objectName: "blockageDialog"
        title: "Reportar bloqueo"
        onAboutToShow: { reasonField.text = ""; reasonField.errorText = "" }
        onOpened: reasonField.focusField()
        AppTextArea {
            id: reasonField
            objectName: "reasonField"
            width: parent.width
            placeholderText: "Motivo del bloqueo"
            maxLines: 3
        }
        footer: DialogButtonBox {
            background: null
            palette.buttonText: Theme.primary
            Button { objectName: "blockageCancel"; text: "Cancelar"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                objectName: "blockageConfirm"
                text: "Reportar"
                flat: true
                onClicked: {
                    if (page.detail.reportBlockage(reasonField.text))
                        blockageDialog.close()
                    else
                        reasonField.errorText = "El motivo es obligatorio"
                }
            }
        }
    }
}
