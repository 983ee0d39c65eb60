# The sign-in and sign-up forms.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/auth_form_state.h
  ${CMAKE_CURRENT_LIST_DIR}/auth_form_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/login_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signup_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/signup_screen_state.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/auth_screens/AuthFormPage.qml
  screens/auth_screens/AuthFieldIcon.qml
  screens/auth_screens/AuthTextField.qml
  screens/auth_screens/AuthTextLink.qml
  screens/auth_screens/GoogleSignInButton.qml
  screens/auth_screens/LoginScreen.qml
  screens/auth_screens/SignUpScreen.qml)
