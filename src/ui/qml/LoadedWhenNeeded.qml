import QtQuick

// Loads its file the first time `needed` holds and keeps it from then on: a start that never
// needs it compiles none of it.
Loader {
    required property bool needed
    required property url file
    property var initialProperties: ({})
    readonly property bool shown: item !== null && item.visible

    function loadIfNeeded() {
        if (needed && status === Loader.Null)
            setSource(file, initialProperties)
    }
    onNeededChanged: loadIfNeeded()
    Component.onCompleted: loadIfNeeded()
}
