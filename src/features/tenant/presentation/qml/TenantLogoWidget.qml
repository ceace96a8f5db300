import QtQuick
import Brindle

// The tenant's logo from its URL (the app logo when there is none or it fails) with a caption.
Column {
    id: widget
    property string logoUrl
    property string tenantName
    readonly property bool hasUrl: logoUrl.length > 0
    spacing: 6

    Image {
        id: remote
        objectName: "tenantLogoImage"
        anchors.horizontalCenter: parent.horizontalCenter
        height: 72
        fillMode: Image.PreserveAspectFit
        sourceSize.height: 144
        source: widget.hasUrl ? widget.logoUrl : ""
        visible: widget.hasUrl && status !== Image.Error
    }
    Image {
        objectName: "tenantAppLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(144, 144)
        source: "image://bundled/logo.png"
        visible: !remote.visible
    }
    Text {
        objectName: "tenantCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        text: widget.hasUrl && widget.tenantName.length > 0 ? widget.tenantName : "GO"
        textFormat: Text.PlainText
        font.family: Theme.font
        font.bold: true
        font.pixelSize: widget.hasUrl ? 13 : 22
        font.letterSpacing: widget.hasUrl ? 0.5 : 1.5
        color: Theme.text
    }
}
