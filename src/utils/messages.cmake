# Texts derived from chat, channel and notification rows.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/message_format.h
  ${CMAKE_CURRENT_LIST_DIR}/message_format.cpp)
