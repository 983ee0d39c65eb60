import QtQuick
import RudavizEzArizi

// The e-mail and password sign-in form.
AuthFormPage {
    id: page

    heading: "Welcome Back"
    formState: state
    ring: [emailField, passwordField, forgotLink, signInButton, signUpLink]

    LoginScreenState {
        id: state
    }

    AuthTextField {
        id: emailField
        objectName: "emailField"
        width: parent.width
        label: "Email"
        iconKind: "email"
        errorText: state.emailError
        onTextChanged: state.email = text
        onSubmitted: state.submitField(LoginScreenState.EmailField)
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
        onSubmitted: state.submitField(LoginScreenState.PasswordField)
    }
    Item { width: 1; height: 16 }
    AuthTextLink {
        id: forgotLink
        objectName: "forgotLink"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Forgot Password?"
        onClicked: state.moveToForgot()
    }
    Item { width: 1; height: 24 }
    CustomElevatedButton {
        id: signInButton
        objectName: "signInButton"
        width: parent.width
        height: 48
        text: state.isLoading ? "Loading" : "Sign-in now"
        color: "#6366F1"
        textColor: "white"
        onPressed: state.signIn()
    }
    Item { width: 1; height: 16 }
    GoogleSignInButton {
        objectName: "googleButton"
        width: parent.width
        text: state.isLoading ? "Signing in..." : "Sign in with Google"
        busy: state.isLoading
        onClicked: state.signInWithGoogle()
    }
    Item { width: 1; height: 24 }
    AuthTextLink {
        id: signUpLink
        objectName: "signUpLink"
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Don't have an account? Sign up"
        onClicked: state.moveToSignup()
    }
}
