# The support chat, the picture preview, the announcement channel and the
# notification feed's state.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/chat_message_model.h
  ${CMAKE_CURRENT_LIST_DIR}/chat_message_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chat_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/chat_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_preview_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/image_preview_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channel_message_model.h
  ${CMAKE_CURRENT_LIST_DIR}/channel_message_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channel_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/channel_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifications_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/notifications_screen_state.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/community/ChatScreen.qml
  screens/community/ChatBubble.qml
  screens/community/IconButton.qml
  screens/community/MessageInputField.qml
  screens/community/ImagePreviewScreen.qml
  screens/community/ChannelScreen.qml
  screens/community/ChannelCard.qml
  screens/community/ChannelAvatar.qml
  screens/community/NotificationCard.qml)
