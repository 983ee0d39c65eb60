import QtQuick
import QtQuick.Dialogs
import RudavizEzArizi

// The desktop's open-file dialog for FilePicker's questions.
Item {
    FileDialog {
        id: dialog
        title: "Choose an image"
        fileMode: FileDialog.OpenFile
        nameFilters: FilePicker.nameFilters
        onAccepted: FilePicker.choose(selectedFile)
        onRejected: FilePicker.cancel()
    }

    Connections {
        target: FilePicker
        function onAskingChanged() {
            if (FilePicker.asking)
                dialog.open()
        }
    }
}
