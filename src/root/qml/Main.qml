import QtQuick
import QtQuick.Controls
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

    // Anchored rather than laid out: the layouts module is not needed before the first frame.
    Item {
        anchors.fill: parent
        id: frame
        // Qt's one shared tooltip in the app's look: dark, rounded, in the app's font. Made once
        // the first frame is out, so the start does not build a tooltip nobody has asked for.
        function styleToolTip() {
            const tip = ToolTip.toolTip
            tip.palette.toolTipBase = Theme.badgeDark
            tip.palette.toolTipText = "white"
            tip.font.family = Theme.font
            tip.font.pixelSize = 13
            tip.padding = 8
            tip.background.radius = 6
            tip.background.border.width = 0
        }
        Connections {
            id: firstFrame
            target: root
            function onFrameSwapped() {
                firstFrame.enabled = false
                frame.styleToolTip()
            }
        }

        // The update strip and the standing bar load the first time they have something to
        // show: a start with neither compiles neither.
        LoadedWhenNeeded {
            id: updateStrip
            needed: root.app.update.status !== "idle"
            file: "../../app/qml/UpdateBanner.qml"
            initialProperties: ({ update: root.app.update })
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: shown ? item.implicitHeight : 0
        }

        LoadedWhenNeeded {
            id: standingBar
            needed: root.app.messages.standingText.length > 0
            file: "../../app/qml/StandingMessageBar.qml"
            initialProperties: ({ presenter: root.app.messages })
            anchors.top: updateStrip.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: shown ? 8 : 0
            height: shown ? item.implicitHeight : 0
        }

        StackView {
            id: stack
            objectName: "rootStack"
            anchors.top: standingBar.bottom
            anchors.topMargin: standingBar.shown ? 4 : 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: footer.top
            // A bar on show takes its own room at the bottom: it never covers the page's way on.
            anchors.bottomMargin: messageBar.shown ? messageBar.height + 12 : 0
            initialItem: homeRoute
        }

        PoweredByFooter {
            id: footer
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: implicitHeight
        }
    }

    // Screens are named by file, not by type: a type named in this file would be loaded, with
    // every module it imports, before the first frame. Each loads the first time it shows.
    Component {
        id: homeRoute
        Loader {
            id: home
            objectName: "homeRoute"
            property int shown: -1

            function show() {
                const screen = root.app.screen
                if (screen === shown)
                    return
                shown = screen
                switch (screen) {
                case RootScreen.TenantEntry:
                    setSource("../../features/tenant/presentation/qml/TenantEntryPage.qml", { tenant: root.app.tenant })
                    break
                case RootScreen.Login:
                    setSource("../../features/auth/presentation/qml/LoginPage.qml",
                              { auth: root.app.auth, tenant: root.app.tenant })
                    break
                case RootScreen.Lock:
                    setSource("../../features/auth/presentation/qml/LockScreen.qml", { auth: root.app.auth })
                    break
                case RootScreen.Authenticated:
                    setSource("../../app/qml/AppLauncherPage.qml",
                              { auth: root.app.auth, authenticatedApp: root.app.authenticatedApp })
                    break
                default:
                    sourceComponent = splashScreen
                }
            }

            Component.onCompleted: show()
            Connections {
                target: root.app
                function onScreenChanged() { home.show() }
            }
            // the launcher's "Acerca de" (the other screens have no such signal)
            Connections {
                target: home.item
                ignoreUnknownSignals: true
                function onAboutRequested() {
                    if (stack.depth === 1)
                        stack.push(Qt.resolvedUrl("../../app/qml/AboutPage.qml"), { about: root.app.openAbout() })
                }
            }
        }
    }

    Component { id: splashScreen; SplashScreen {} }

    // Message bars float over every screen (loaded with the first one).
    LoadedWhenNeeded {
        id: messageBar
        needed: root.app.messages.visible
        file: "../../app/qml/MessageBar.qml"
        initialProperties: ({ presenter: root.app.messages })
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
        // a refusal told on the desktop was opened: back to the window, on that record's day
        function onRecordOpened(recordId, day) {
            if (root.visibility === Window.Minimized)
                root.showNormal()
            root.raise()
            root.requestActivate()
            const session = root.app.authenticatedApp
            if (!session || session.supervisesAttendance)
                return
            // over the screen the person left, so nothing on it is lost and "Volver" goes back to it
            stack.push(Qt.resolvedUrl("../../features/attendance/presentation/qml/AttendanceHomePage.qml"),
                       { home: session.openAttendanceHomeOn(recordId, day), sites: session.sites, auth: root.app.auth })
        }
    }

    // A launcher card opens its app over the launcher (pages by file, as above).
    Connections {
        target: root.app.authenticatedApp
        function onAppOpened(id) {
            if (stack.depth > 1)
                return // an app is already opening over the launcher
            const session = root.app.authenticatedApp
            if (id === "work_orders") {
                stack.push(Qt.resolvedUrl("../../features/work_orders/presentation/qml/WorkOrderListPage.qml"),
                           { orders: session.openWorkOrders() })
                return
            }
            if (id !== "attendance")
                return
            if (session.supervisesAttendance)
                stack.push(Qt.resolvedUrl("../../features/supervisor/presentation/qml/SupervisorDashboardPage.qml"),
                           { dashboard: session.openSupervisorDashboard(), auth: root.app.auth })
            else
                stack.push(Qt.resolvedUrl("../../features/attendance/presentation/qml/AttendanceHomePage.qml"),
                           { home: session.openAttendanceHome(), sites: session.sites, auth: root.app.auth })
        }
    }
}
