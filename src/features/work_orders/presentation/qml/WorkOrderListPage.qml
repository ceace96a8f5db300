pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.WorkOrders
import Brindle.Ui

// The installer's work orders, earliest due first; a card opens the order.
Page {
    id: page
    required property WorkOrderListController orders
    readonly property int kind: orders ? orders.kind : -1
    objectName: "workOrderListPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Órdenes de servicio")
    Accessible.ignored: !visible

    // a person starts on the first order; while there is none to show, on retry or on back
    StartFocus {
        screen: page
        target: page.startItem
    }
    readonly property Item startItem: {
        if (list.visible && list.currentItem !== null)
            return list.currentItem
        return workOrdersError.visible ? workOrdersError.retryButton : header.backButton
    }

    Component.onCompleted: if (orders) orders.start()
    Component.onDestruction: if (orders) orders.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("Órdenes de servicio")
            onBack: page.StackView.view.pop()
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.kind !== WorkOrderListController.Loaded && page.kind !== WorkOrderListController.Error
                running: visible
            }

            ErrorView {
                id: workOrdersError
                objectName: "workOrdersError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: page.kind === WorkOrderListController.Error
                message: page.orders.message
                onRetry: page.orders.reload()
            }

            ListView {
                id: list
                objectName: "workOrderList"
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Órdenes de servicio")
                anchors.fill: parent
                visible: page.kind === WorkOrderListController.Loaded
                model: page.orders.orders
                // a focused card moves to the next with the arrow keys
                keyNavigationEnabled: true
                // rows that arrive in an empty list leave none current: the first one is, for the focus to start on
                onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
                spacing: 10
                topMargin: 12
                bottomMargin: 12
                // pull to refresh, also over an empty list
                boundsBehavior: Flickable.DragOverBounds
                onDragEnded: if (contentY < originY - topMargin - 64) page.orders.reload()

                Label {
                    objectName: "noOrders"
                    visible: list.count === 0
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 120
                    text: qsTr("No tienes órdenes asignadas")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Theme.textMuted
                }

                // Tab or the arrows reach a card, Enter or Space opens the order.
                delegate: AppListRow {
                    id: card
                    required property int index
                    required property string orderId
                    required property string title
                    required property string statusLabel
                    required property string statusTone
                    required property string itemsText
                    required property string dueText
                    required property string refusal
                    objectName: "orderCard_" + card.orderId
                    x: 16
                    width: list.width - 32
                    padding: 14
                    focusRadius: 12
                    background: Rectangle {
                        radius: 12
                        color: "white"
                        border.color: Theme.border
                    }

                    function open() {
                        const detail = page.orders.openOrder(card.orderId)
                        page.StackView.view.push(detailPage, { detail: detail })
                    }
                    onClicked: card.open()
                    onActiveFocusChanged: if (activeFocus) list.currentIndex = card.index
                    Accessible.name: card.title + ", " + card.statusLabel
                                     + (card.refusal.length > 0 ? ", " + qsTr("Rechazado") : "") + ", " + card.itemsText
                                     + (card.dueText.length > 0 ? ", " + card.dueText : "")

                    contentItem: ColumnLayout {
                        spacing: 8
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Label {
                                objectName: "orderTitle"
                                Layout.fillWidth: true
                                text: card.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: Theme.text
                            }
                            WorkOrderStatusChip {
                                objectName: "refusedChip"
                                visible: card.refusal.length > 0
                                label: qsTr("Rechazado")
                                tone: "blocked"
                            }
                            WorkOrderStatusChip {
                                objectName: "statusChip"
                                label: card.statusLabel
                                tone: card.statusTone
                            }
                        }
                        RowLayout {
                            spacing: 4
                            AppIcon { icon: Theme.iconList; size: 16; color: Theme.textMuted }
                            Label {
                                objectName: "itemsText"
                                text: card.itemsText
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: Theme.textMuted
                            }
                            Item { Layout.preferredWidth: 12 }
                            AppIcon { icon: Theme.iconCalendar; size: 16; color: Theme.textMuted }
                            Label {
                                objectName: "dueText"
                                text: card.dueText
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: Theme.textMuted
                            }
                        }
                    }
                }
            }
        }
    }

    Component { id: detailPage; WorkOrderDetailPage {} }
}
