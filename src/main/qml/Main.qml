import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle

// The one window: every route framed by the update banner on top and the footer at the bottom.
Window {
    id: root
    required property App app

    width: 390
    height: 844
    minimumWidth: 390
    maximumWidth: 390
    minimumHeight: 844
    maximumHeight: 844
    title: "Brindle GO"
    color: "white"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        UpdateBanner {
            update: root.app.update
            Layout.fillWidth: true
        }

        StandingMessageBar {
            presenter: root.app.messages
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 4
        }

        StackView {
            id: stack
            objectName: "rootStack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            initialItem: homeRoute
        }

        PoweredByFooter {
            Layout.fillWidth: true
        }
    }

    Component {
        id: homeRoute
        Loader {
            objectName: "homeRoute"
            sourceComponent: {
                switch (root.app.screen) {
                case RootScreen.TenantEntry: return tenantEntryScreen
                case RootScreen.Login: return loginScreen
                case RootScreen.Lock: return lockScreen
                case RootScreen.Authenticated: return launcherScreen
                default: return splashScreen
                }
            }
        }
    }

    Component { id: splashScreen; SplashScreen {} }
    Component { id: tenantEntryScreen; TenantEntryPage { tenant: root.app.tenant } }
    Component { id: loginScreen; LoginPage { auth: root.app.auth; tenant: root.app.tenant } }
    Component { id: lockScreen; LockScreen { auth: root.app.auth } }
    Component {
        id: launcherScreen
        AppLauncherPage { auth: root.app.auth; authenticatedApp: root.app.authenticatedApp }
    }

    // How far a page's floating button rises so a message bar never covers it.
    readonly property real messageBarInset: messageBar.visible ? messageBar.height + 12 : 0

    // Message bars float over every screen.
    MessageBar {
        id: messageBar
        presenter: root.app.messages
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        anchors.bottomMargin: 40
        z: 100
    }

    Connections {
        target: root.app
        function onPopToRoot() { stack.pop(null) }
    }

    // A launcher card opens its app over the launcher.
    Connections {
        target: root.app.authenticatedApp
        function onAppOpened(id) {
            const session = root.app.authenticatedApp
            if (id === "work_orders") {
                stack.push(workOrderList, { orders: session.openWorkOrders() })
                return
            }
            if (id !== "attendance")
                return
            if (session.supervisesAttendance)
                stack.push(supervisorDashboard, { dashboard: session.openSupervisorDashboard(), auth: root.app.auth })
            else
                stack.push(attendanceHome, { home: session.openAttendanceHome(), sites: session.sites, auth: root.app.auth })
        }
    }
    Component { id: attendanceHome; AttendanceHomePage {} }
    Component { id: supervisorDashboard; SupervisorDashboardPage {} }
    Component { id: workOrderList; WorkOrderListPage {} }
}
