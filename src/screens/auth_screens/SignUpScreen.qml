import QtQuick
import RudavizEzArizi

// The registration form: user name, e-mail and password.
AuthFormPage {
    id: page

    heading: "Register With Us"
    formState: state
    ring: [nameField, emailField, passwordField, signUpButton, signInLink]

    SignUpScreenState {
        id: state
    }

    AuthTextField {
        id: nameField
        objectName: "nameField"
        width: parent.width
        label: "Username"
        iconKind: "person"
        errorText: state.nameError
        onTextChanged: state.name = text
        onSubmitted: state.submitField(SignUpScreenState.NameField)
    }
    Item { width: 1; height: 16 }
    AuthTextField {
        id: emailField
        objectName: "emailField"
        width: parent.width
        label: "Email"
        iconKind: "email"
        errorText: state.emailError
        onTextChanged: state.email = text
        onSubmitted: state.submitField(SignUpScreenState.EmailField)
    }
    Item { width: 1; height: 16 }
    AuthTextField {
        id: passwordField
        objectName: "passwordField"
        width: parent.width
        label: "Password"
        iconKind: "lock"
        obscured: true
        errorText: state.passwordError
        onTextChanged: state.password = text
        onSubmitted: state.submitField(SignUpScreenState.PasswordField)
    }
    Item { width: 1; height: 22 }
    CustomElevatedButton {
        id: signUpButton
        objectName: "signUpButton"
        width: parent.width
        height: 48
        text: state.isLoading ? "Loading..." : "Sign Up Now"
        color: "#6366F1"
        textColor: "white"
        onPressed: state.signUp()
    }
    Item { width: 1; height: 16 }
    GoogleSignInButton {
        objectName: "googleButton"
        width: parent.width
        text: state.isLoading ? "Signing in..." : "Sign up with Google"
        busy: state.isLoading
        onClicked: state.signInWithGoogle()
    }
    Item { width: 1; height: 24 }
    AuthTextLink {
        id: signInLink
        objectName: "signInLink"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Already have an account? Sign In"
        fontSize: page.compact ? 14 : 16
        fontWeight: Font.Bold
        onClicked: state.moveToLogin()
    }
    Item { width: 1; height: 16 }
    Text {
        objectName: "termsLine"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        linkColor: "#448AFF"
        color: "#BDBDBD"
        font.family: Theme.fontFamily
        font.pixelSize: page.compact ? 12 : 14
        text: "By registering you agree to our <a href=\"" + state.termsUrl + "\">Terms of Use</a>"
              + " and <a href=\"" + state.privacyUrl + "\">Privacy Policy</a>."
        onLinkActivated: (link) => state.openUrl(link)

        HoverHandler {
            cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
