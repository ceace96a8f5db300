import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindle
import Brindle.Ui

// One component's licence notice, as read from its file; or, when it cannot be read, why. The
// text scrolls with the arrows and the page keys once it has the focus.
AppDialog {
    id: licenceDialog
    required property AboutController about
    readonly property bool failed: about.licenceProblem.length > 0
    objectName: "licenceDialog"
    title: about.licenceName
    // the title and the button stay on show, the notice scrolls between them; centred, it keeps
    // clear of a message bar at the window's foot
    height: Math.min(implicitHeight, Math.round((parent ? parent.height : 844) * 0.66))
    onOpened: {
        textView.contentY = 0
        if (licenceDialog.failed)
            closeButton.forceActiveFocus(closeButton.InputKind.focusReason)
        else
            licenceText.forceActiveFocus(licenceText.InputKind.focusReason)
    }

    Item {
        anchors.fill: parent
        implicitHeight: textView.implicitHeight
        Flickable {
            id: textView
            objectName: "licenceTextView"
            anchors.fill: parent
            implicitHeight: licenceDialog.failed ? problemRow.implicitHeight : licenceText.implicitHeight
            contentHeight: licenceDialog.failed ? height : licenceText.implicitHeight
            clip: true
            interactive: !licenceDialog.failed
            boundsBehavior: Flickable.StopAtBounds
            // on show while there is more text than room: the notice goes on below
            ScrollBar.vertical: ScrollBar {
                Accessible.ignored: true
                policy: textView.contentHeight > textView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            function scrollBy(dy) {
                textView.contentY = Math.max(0, Math.min(textView.contentHeight - textView.height, textView.contentY + dy))
            }

            Label {
                id: licenceText
                objectName: "licenceText"
                visible: !licenceDialog.failed
                width: textView.width - 8
                activeFocusOnTab: visible
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.focusable: true
                text: licenceDialog.about.licenceText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.text
                Keys.onUpPressed: textView.scrollBy(-40)
                Keys.onDownPressed: textView.scrollBy(40)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_PageDown || event.key === Qt.Key_PageUp) {
                        textView.scrollBy((event.key === Qt.Key_PageDown ? 1 : -1) * (textView.height - 40))
                        event.accepted = true
                    } else if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                        textView.contentY = event.key === Qt.Key_Home ? 0 : Math.max(0, textView.contentHeight - textView.height)
                        event.accepted = true
                    }
                }
            }

            RowLayout {
                id: problemRow
                visible: licenceDialog.failed
                width: textView.width
                spacing: 10
                AppIcon { Layout.alignment: Qt.AlignTop; icon: Theme.iconError; color: Theme.error; size: 22 }
                Label {
                    objectName: "licenceProblem"
                    Layout.fillWidth: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: licenceDialog.about.licenceProblem
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: Theme.text
                }
            }
        }
        // around the view, not the text: most of the text lies outside it
        FocusRing { shown: licenceText.activeFocus; inset: -4; baseRadius: 4 }
    }

    footer: DialogButtonBox {
        background: null
        palette.buttonText: Theme.primaryText
        AppButton {
            id: closeButton
            objectName: "licenceClose"
            text: qsTr("Cerrar")
            flat: true
            DialogButtonBox.buttonRole: Dialog.RejectRole
        }
    }
}
