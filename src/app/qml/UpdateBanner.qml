pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle
import Brindle.Ui

// The strip above every screen that shows the update flow; it takes no space while idle. The
// screen reader hears its line as it shows and as it changes.
Rectangle {
    id: banner
    required property UpdateFacade update

    readonly property bool blocked: update.status === UpdateFacade.Blocked
    readonly property bool busy: update.status === UpdateFacade.Syncing || update.status === UpdateFacade.Applying
    readonly property color foreground: blocked ? Theme.errorContainerText : Theme.primaryContainerText
    readonly property string message: {
        switch (banner.update.status) {
        case UpdateFacade.Ready: return qsTr("Hay una nueva versión disponible.")
        case UpdateFacade.Syncing: return qsTr("Sincronizando tus datos antes de actualizar…")
                               + (banner.update.progress.length > 0 ? "\n" + banner.update.progress : "")
        case UpdateFacade.Applying: return qsTr("Aplicando actualización…")
        case UpdateFacade.Blocked: return banner.update.message
        default: return ""
        }
    }

    objectName: "updateBanner"
    visible: update.status !== UpdateFacade.Idle
    Announcement { text: banner.message }
    implicitHeight: visible ? Math.max(52, (content.count > 0 ? content.itemAt(0).implicitHeight : 0) + 16) : 0
    color: blocked ? Theme.errorContainer : Theme.primaryContainer

    // Built only while the strip shows, so a start without an update lays out none of it. A
    // repeater of one row, as a loader cannot build a bound component in Qt 6.4.
    Repeater {
        id: content
        model: banner.visible ? 1 : 0
        // the row hides and leaves the window at once, as a loader's does, and with it the focus it held
        onItemRemoved: (index, item) => {
            item.visible = false
            item.parent = null
        }
        delegate: RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 12

            AppIcon {
                objectName: "updateBannerIcon"
                visible: !banner.busy
                icon: banner.blocked ? Theme.iconCloudOff : Theme.iconSystemUpdate
                size: 22
                color: banner.foreground
            }
            BusyIndicator {
                objectName: "updateBannerBusy"
                visible: banner.busy
                Accessible.ignored: true
                running: visible
                padding: 0
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                palette.dark: banner.foreground
            }
            Label {
                objectName: "updateBannerText"
                Layout.fillWidth: true
                text: banner.message
                textFormat: Text.PlainText
                color: banner.foreground
                wrapMode: Text.Wrap
                font.pixelSize: 13
                Accessible.ignored: true
            }
            PrimaryButton {
                objectName: "updateBannerApply"
                visible: banner.update.status === UpdateFacade.Ready
                text: qsTr("Actualizar")
                implicitHeight: 36
                leftPadding: 16
                rightPadding: 16
                topPadding: 8
                bottomPadding: 8
                font.pixelSize: 14
                onClicked: banner.update.applyUpdate()
            }
            AppButton {
                id: retry
                objectName: "updateBannerRetry"
                visible: banner.blocked
                flat: true
                text: qsTr("Reintentar")
                font.family: Theme.font
                font.pixelSize: 14
                font.weight: Font.DemiBold
                contentItem: Label {
                    text: retry.text
                    textFormat: Text.PlainText
                    font: retry.font
                    color: banner.foreground
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: banner.update.applyUpdate()
            }
        }
    }
}
