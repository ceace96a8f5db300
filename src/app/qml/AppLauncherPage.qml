pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle
import Brindle.Ui
import Brindle.Auth

// The signed-in home: the apps this session may open.
Page {
    id: page
    required property AuthFacade auth
    required property AuthenticatedApp authenticatedApp
    readonly property int appCount: authenticatedApp ? authenticatedApp.apps.count : 0
    objectName: "appLauncherPage"
    padding: 0
    background: Rectangle { color: "white" }
    Accessible.role: Accessible.Pane
    Accessible.name: "Brindle GO"
    Accessible.ignored: !visible
    // "Acerca de": the window opens the page over the launcher
    signal aboutRequested()

    // a person starts on the first app; with none, on signing out
    property Item firstCard: null
    StartFocus {
        screen: page
        target: page.firstCard !== null && page.firstCard.visible ? page.firstCard : logout as Item
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.leftMargin: 16
            Layout.rightMargin: 4
            Label {
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: "Brindle GO"
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.text
            }
            AppToolButton {
                objectName: "aboutButton"
                ToolTip.text: qsTr("Acerca de")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconInfo }
                onClicked: page.aboutRequested()
            }
            AppToolButton {
                id: logout
                objectName: "logoutButton"
                ToolTip.text: qsTr("Cerrar sesión")
                ToolTip.visible: hovered
                contentItem: AppIcon { icon: Theme.iconLogout }
                onClicked: page.auth.logout()
            }
        }
        Label {
            objectName: "greeting"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            // a long name wraps instead of pushing the cards off the window
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            text: qsTr("Hola, %1").arg(page.authenticatedApp ? page.authenticatedApp.displayName : "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 24
            font.bold: true
            color: Theme.text
        }
        Label {
            Layout.leftMargin: 16
            Layout.topMargin: 4
            Layout.bottomMargin: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Tus aplicaciones")
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: Theme.textMuted
        }
        GridLayout {
            objectName: "appGrid"
            visible: page.appCount > 0
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            columns: 2
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: page.authenticatedApp ? page.authenticatedApp.apps : null
                onItemAdded: (index, item) => { if (index === 0) page.firstCard = item }
                AppCard {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onOpened: appId => page.authenticatedApp.openApp(appId)
                }
            }
            // a lone card keeps one column's width: the empty column beside it
            Item {
                visible: page.appCount === 1
                Layout.fillWidth: true
                Layout.preferredWidth: 1
            }
        }
        Label {
            objectName: "noAppsText"
            visible: page.appCount === 0
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            Layout.topMargin: 48
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No tienes aplicaciones asignadas")
            textFormat: Text.PlainText
            color: Theme.textMuted
        }
        Item { Layout.fillHeight: true }
    }
}
