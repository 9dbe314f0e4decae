import QtQuick 2.0

// The mosaic of a topology's consoles: one thumbnail per console, enlarged
// while the pointer is over it; a click asks for the console's tab. The
// click carries the row: a console id may not fit in a QML int or number.
Rectangle {
    id: main
    width: anchor.width
    height: anchor.height
    color: anchor.color
    signal qmlSignalClicked(int row)

    GridView {
        anchors.fill: parent
        width: parent.width
        height: parent.height
        cellWidth: 300
        cellHeight: 300
        model: screenshotModel

        delegate: Item {
            id: delegate

            // Every screenshot comes under an address of its own, so a
            // cached one is never asked for again: none is kept.
            Image {
                id: image
                cache: false
                fillMode: Image.PreserveAspectFit
                source: roleImage
                width: 200
                height: 200
            }

            Text {
                id: text
                text: roleInformation
                anchors.horizontalCenter: image.horizontalCenter
                anchors.top: image.bottom
                color: "white"
            }

            MouseArea {
                anchors.fill: image
                hoverEnabled: true
                onEntered: delegate.state = "move"
                onExited: delegate.state = "unmove"
                onClicked: main.qmlSignalClicked(index)
            }

            states: [
                State {
                    name: "move"
                    PropertyChanges { target: image; width: 640; height: 480 }
                    PropertyChanges { target: delegate; z: 10 }
                },
                State {
                    name: "unmove"
                    PropertyChanges { target: image; width: 200; height: 200 }
                    PropertyChanges { target: delegate; z: 1 }
                }
            ]

            transitions: Transition {
                NumberAnimation { properties: "width,height,z"; duration: 500 }
            }
        }
    }
}
