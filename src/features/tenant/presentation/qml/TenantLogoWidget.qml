import QtQuick
import QtQuick.Controls
import Brindle.Ui

// The tenant's logo (the app logo when there is none or it fails) with a caption. The picture
// comes fetched by the app (`logoSource`), never loaded here from the logo's URL.
Column {
    id: widget
    property string logoUrl
    property string logoSource
    property bool logoFailed
    property string tenantName
    readonly property bool hasUrl: logoUrl.length > 0
    spacing: 6

    Image {
        id: remote
        objectName: "tenantLogoImage"
        anchors.horizontalCenter: parent.horizontalCenter
        // 72 high, and no wider than the card leaves room for
        width: 240
        height: 72
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 480
        sourceSize.height: 144
        cache: false
        source: widget.hasUrl ? widget.logoSource : ""
        visible: widget.hasUrl && !widget.logoFailed && status !== Image.Error
    }
    Image {
        objectName: "tenantAppLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 144
        sourceSize.height: 144
        source: "image://bundled/logo.png"
        visible: !remote.visible
    }
    Label {
        objectName: "tenantCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        text: widget.hasUrl && widget.tenantName.length > 0 ? widget.tenantName : "GO"
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: widget.hasUrl ? 13 : 22
        font.letterSpacing: widget.hasUrl ? 0.5 : 1.5
        color: Theme.text
    }
}
