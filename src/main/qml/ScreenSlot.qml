import QtQuick

// Where a top-level screen goes; filled by the screen's own page.
Rectangle {
    color: "white"
}
