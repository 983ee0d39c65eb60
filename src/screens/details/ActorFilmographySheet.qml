import QtQuick
import QtQuick.Controls
import RudavizEzArizi
import Qt5Compat.GraphicalEffects

// The sheet of one cast member: photo, name and role, and the catalogue's
// other titles with them ("Also Starring In"), loaded once per opening. A
// title opens its own details.
Popup {
    id: sheet

    property MovieDetailScreenState detail
    property var member: ({})
    property ActorFilmographyState filmography: null

    function openFor(castMember) {
        member = castMember
        if (filmography)
            filmography.destroy()
        filmography = loader.createObject(sheet)
        filmography.load(castMember.name, detail.movieData)
        open()
    }

    Component { id: loader; ActorFilmographyState {} }

    objectName: "filmographySheet"
    parent: Overlay.overlay
    modal: true
    focus: true
    width: Math.min(parent ? parent.width : 700, 700)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) * 0.85)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: closeButton.forceActiveFocus()
    onClosed: if (filmography) { filmography.destroy(); filmography = null }
    background: Rectangle {
        color: "#1E1E1E"
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    contentItem: SheetKeys {
      sheet: sheet
      implicitHeight: body.implicitHeight
      Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
      Column {
        id: body
        width: parent.width
        spacing: 16
        bottomPadding: 16

        Item { width: parent.width; height: 16
            Rectangle { anchors.centerIn: parent; width: 40; height: 4; radius: 2; color: "#757575" } }

        Item {
            x: 20
            width: parent.width - 40
            height: 100
            Rectangle {
                id: photoBox
                width: 80
                height: 100
                radius: 10
                color: "#2B2B2B"
                DetailIcon { anchors.centerIn: parent; name: "person"; color: "#4DFFFFFF"; size: 36; visible: photo.status !== Image.Ready }
                Image {
                    id: photo
                    anchors.fill: parent
                    source: sheet.member.sheetPhoto || ""
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 160
                    sourceSize.height: 200
                    visible: false
                }
                Rectangle { id: photoMask; anchors.fill: parent; radius: 10; visible: false }
                OpacityMask { anchors.fill: parent; source: photo; maskSource: photoMask; visible: photo.status === Image.Ready }
            }
            Column {
                x: 96
                width: parent.width - 96 - 48
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text { objectName: "actorName"; width: parent.width; text: sheet.member.name || ""; color: "white"; font.pixelSize: 22; font.bold: true; wrapMode: Text.Wrap }
                Text { visible: !!sheet.member.role; text: "as " + (sheet.member.role || ""); color: Theme.accent; font.italic: true; font.pixelSize: 15 }
                Text {
                    readonly property var open: sheet.detail ? sheet.detail.movieData : ({})
                    text: "in " + (open.name || open.title || "this production")
                    color: "#B3FFFFFF"
                    font.pixelSize: 14
                }
            }
            FocusableWidget {
                id: closeButton
                objectName: "filmographyClose"
                anchors.right: parent.right
                anchors.top: parent.top
                width: 40
                height: 40
                radius: 20
                handlesKeys: false
                onTapped: sheet.close()
                DetailIcon { anchors.centerIn: parent; name: "close" }
            }
        }

        Row {
            x: 20
            spacing: 12
            Rectangle { width: 4; height: 22; radius: 2; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "Also Starring In"; color: "white"; font.pixelSize: 18; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "filmographyCount"
                readonly property var state: sheet.filmography
                visible: !!state && !state.isLoading && state.titles.length > 0
                text: state ? " (" + state.titles.length + ")" : ""
                color: "#B3FFFFFF"
                font.pixelSize: 16
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Item {
            x: 20
            width: parent.width - 40
            readonly property var state: sheet.filmography
            implicitHeight: !state || state.isLoading || state.errorMessage || state.titles.length === 0 ? 140 : titles.implicitHeight
            height: implicitHeight

            ShellSpinner { anchors.centerIn: parent; visible: !!parent.state && parent.state.isLoading }
            Text {
                anchors.centerIn: parent
                visible: !!parent.state && !parent.state.isLoading && parent.state.errorMessage.length > 0
                text: parent.state ? parent.state.errorMessage : ""
                color: "#B3FFFFFF"
                font.pixelSize: 15
            }
            Column {
                anchors.centerIn: parent
                spacing: 8
                visible: !!parent.parent && !!sheet.filmography && !sheet.filmography.isLoading
                         && !sheet.filmography.errorMessage && sheet.filmography.titles.length === 0
                DetailIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "film"; color: "#4DFFFFFF"; size: 40 }
                Text { objectName: "noOtherContent"; text: "No other content found"; color: "#B3FFFFFF"; font.pixelSize: 15 }
            }
            Column {
                id: titles
                width: parent.width
                spacing: 8
                Repeater {
                    model: sheet.filmography && !sheet.filmography.isLoading ? sheet.filmography.titles : []
                    FocusableWidget {
                        id: title
                        required property var modelData
                        objectName: "filmographyRow"
                        width: titles.width
                        height: 96
                        radius: 10
                        handlesKeys: false
                        onTapped: {
                            const record = modelData.record
                            sheet.close()
                            sheet.detail.openTitle(record)
                        }
                        Rectangle {
                            width: title.width
                            height: title.height
                            radius: 10
                            color: "#2B2B2B"
                            Rectangle {
                                x: 8; y: 8
                                width: 60; height: 80
                                radius: 6
                                color: "#383838"
                                clip: true
                                PosterImage { anchors.fill: parent; source: title.modelData.poster; failureIconSize: 24; loadingRing: false }
                            }
                            Column {
                                x: 80
                                width: parent.width - 80 - 40
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Text { width: parent.width; text: title.modelData.title; color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                                Row {
                                    spacing: 8
                                    Rectangle {
                                        width: badge.implicitWidth + 12
                                        height: 20
                                        radius: 4
                                        color: title.modelData.isSeries ? "#332E7D32" : "#331976D2"
                                        Text { id: badge; anchors.centerIn: parent; text: title.modelData.isSeries ? "Series" : "Movie"; color: title.modelData.isSeries ? "#66BB6A" : "#42A5F5"; font.pixelSize: 11; font.bold: true }
                                    }
                                    Text { visible: title.modelData.year.length > 0; text: title.modelData.year; color: "#B3FFFFFF"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                                }
                            }
                            DetailIcon { anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; name: "chevron-right"; color: "#B3FFFFFF" }
                        }
                    }
                }
            }
        }
      }
      }
    }
}
