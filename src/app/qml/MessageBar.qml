import QtQuick
import Brindle

// The floating message bar of the app-wide presenter.
Rectangle {
    id: bar
    required property MessagePresenter presenter
    objectName: "messageBar"
    visible: presenter.visible
    radius: 8
    color: Theme.barColour(presenter.tone)
    implicitHeight: Math.max(48, content.implicitHeight + 24)
    // Built only while a bar shows, so the first frame lays out none of it.
    Loader {
        id: content
        active: bar.visible
        anchors.fill: parent
        anchors.margins: 12
        sourceComponent: Row {
            spacing: 8
            Text {
                objectName: "messageBarText"
                width: parent.width - (action.visible ? action.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: bar.presenter.text
                color: "white"
                wrapMode: Text.Wrap
                font.family: Theme.font
                font.pixelSize: bar.presenter.fontSize
            }
            Text {
                id: action
                objectName: "messageBarAction"
                visible: bar.presenter.actionText.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: bar.presenter.actionText
                color: Theme.barAction
                font.family: Theme.font
                font.pixelSize: 13
                font.weight: Font.DemiBold
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: bar.presenter.triggerAction()
                }
            }
        }
    }
    // A tap dismisses any bar, the persistent ones included (they only outlast their timer).
    MouseArea {
        objectName: "messageBarDismiss"
        anchors.fill: parent
        z: -1
        onClicked: bar.presenter.dismiss()
    }
}
