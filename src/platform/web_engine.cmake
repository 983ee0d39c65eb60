# The web view (the trailer player's embedded player) and its page channel.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/web_engine.h
  ${CMAKE_CURRENT_LIST_DIR}/web_engine.cpp)
target_link_libraries(rudaviz_core PUBLIC Qt6::WebEngineQuick Qt6::WebChannel)
