pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle.Sites
import Brindle.Ui

// The user's sites; a tap opens the site's check-in screen.
Page {
    id: page
    required property SiteListFacade sites
    // the screen a chosen site opens, given by the feature that checks in
    required property Component checkInPage
    // the session may end while the page is still on the stack
    readonly property int kind: sites ? sites.kind : -1
    // Qt 6.4's qmllint finds no count on a model whose base is a class template; it has one
    readonly property int siteCount: sites ? sites.sites.count : 0 // qmllint disable
    objectName: "siteListPage"
    padding: 0
    background: Rectangle { color: Theme.pageGrey }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Nuevo check-in")
    Accessible.ignored: !visible

    // a person starts on the first site; while there is none to show, on retry or on back
    StartFocus {
        screen: page
        target: list.visible && list.count > 0 ? list as Item
              : sitesError.visible ? sitesError.retryButton as Item : header.backButton as Item
    }

    // A second tap while the first one's page slides in opens nothing more.
    function open(siteId) {
        if (page.StackView.status !== StackView.Active)
            return
        const controller = page.sites.openCheckIn(siteId)
        if (controller)
            page.StackView.view.push(page.checkInPage, { controller: controller })
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PageHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("Nuevo check-in")
            onBack: page.StackView.view.pop()
            AppToolButton {
                objectName: "refreshButton"
                ToolTip.text: qsTr("Actualizar")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconRefresh }
                onClicked: page.sites.refresh()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                Accessible.ignored: true
                visible: page.kind === SiteListFacade.Loading
                running: visible
            }

            ColumnLayout {
                objectName: "sitesEmpty"
                anchors.centerIn: parent
                visible: page.kind === SiteListFacade.Initial || (page.kind === SiteListFacade.Loaded && page.siteCount === 0)
                spacing: 8
                AppIcon { Layout.alignment: Qt.AlignHCenter; icon: Theme.iconBuilding; size: 48; color: Theme.textMuted }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: qsTr("No hay sitios asignados")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    color: Theme.textMuted
                }
            }

            ErrorView {
                id: sitesError
                objectName: "sitesError"
                messageObjectName: "sitesErrorText"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: page.kind === SiteListFacade.Error
                message: page.sites ? page.sites.message : ""
                onRetry: page.sites.load()
            }

            ListView {
                id: list
                objectName: "siteList"
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Sitios")
                anchors.fill: parent
                anchors.margins: 16
                visible: page.kind === SiteListFacade.Loaded && page.siteCount > 0
                spacing: 10
                model: page.sites ? page.sites.sites : null
                // a focused card moves to the next with the arrow keys
                keyNavigationEnabled: true
                // pull to refresh
                onDragEnded: if (contentY < -64) page.sites.refresh()
                delegate: SiteCard {
                    width: list.width
                    onTapped: page.open(siteId)
                }
            }
        }
    }
}
