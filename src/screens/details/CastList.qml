import QtQuick
import RudavizEzArizi
import Qt5Compat.GraphicalEffects

// "Cast & Crew": one row of at most ten photo cards, or after "See All" every
// member three to a line. A member opens the sheet of their other titles.
Column {
    id: cast

    property MovieDetailScreenState detail
    readonly property var members: detail.castMembers
    property bool showAll: false

    visible: members.length > 0
    spacing: 12

    Item {
        width: parent.width
        height: 36
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 4
                height: 24
                radius: 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.accentDeep }
                    GradientStop { position: 1; color: Theme.accentLight }
                }
            }
            Text { anchors.verticalCenter: parent.verticalCenter; text: "Cast & Crew"; color: "white"; font.pixelSize: 22; font.bold: true }
        }
        FocusableWidget {
            objectName: "castSeeAll"
            visible: cast.members.length > 5
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: seeAll.implicitWidth + 16
            height: 32
            onTapped: cast.showAll = !cast.showAll
            Text { id: seeAll; anchors.centerIn: parent; text: cast.showAll ? "Show Less" : "See All"; color: Theme.accent; font.pixelSize: 15; font.weight: Font.DemiBold }
        }
    }

    component Photo: Rectangle {
        id: circle
        property string source
        radius: width / 2
        color: "#2B2B2B"
        DetailIcon { anchors.centerIn: parent; name: "person"; color: "#4DFFFFFF"; size: parent.width * 0.4; visible: photo.status !== Image.Ready }
        Image {
            id: photo
            anchors.fill: parent
            source: circle.source
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            visible: false
        }
        Rectangle { id: mask; anchors.fill: parent; radius: width / 2; visible: false }
        OpacityMask { anchors.fill: parent; source: photo; maskSource: mask; visible: photo.status === Image.Ready }
        ShellSpinner { anchors.centerIn: parent; width: 24; height: 24; visible: photo.status === Image.Loading }
    }

    ListView {
        objectName: "castRow"
        visible: !cast.showAll
        width: parent.width
        height: 200
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        model: cast.showAll ? [] : cast.members.slice(0, 10)
        delegate: FocusableWidget {
            id: member
            required property var modelData
            objectName: "castCard"
            width: 120
            height: 196
            onTapped: sheet.openFor(modelData)
            Column {
                width: 120
                spacing: 6
                Photo { width: 120; height: 120; source: member.modelData.cardPhoto }
                Text { width: parent.width; text: member.modelData.name; color: "white"; font.pixelSize: 14; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                Text { width: parent.width; visible: member.modelData.role.length > 0; text: member.modelData.role; color: "#B3FFFFFF"; font.pixelSize: 12; horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight; maximumLineCount: 1 }
            }
        }
    }

    Flow {
        objectName: "castWrap"
        visible: cast.showAll
        width: parent.width
        Repeater {
            model: cast.showAll ? cast.members : []
            FocusableWidget {
                id: wide
                required property var modelData
                objectName: "castCard"
                width: (cast.width) / 3
                height: 160
                onTapped: sheet.openFor(modelData)
                Column {
                    width: wide.width
                    spacing: 6
                    Photo { anchors.horizontalCenter: parent.horizontalCenter; width: 100; height: 100; source: wide.modelData.cardPhoto }
                    Text { width: parent.width; text: wide.modelData.name; color: "white"; font.pixelSize: 14; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                }
            }
        }
    }

    ActorFilmographySheet { id: sheet; detail: cast.detail }
}
