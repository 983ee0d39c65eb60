# The support chat's conversation and picture sending; push-notification clicks.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/chat_conversation.h
  ${CMAKE_CURRENT_LIST_DIR}/chat_conversation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chat_image_sender.h
  ${CMAKE_CURRENT_LIST_DIR}/chat_image_sender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/push_payload.h
  ${CMAKE_CURRENT_LIST_DIR}/push_payload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notification_service.h
  ${CMAKE_CURRENT_LIST_DIR}/notification_service.cpp)
