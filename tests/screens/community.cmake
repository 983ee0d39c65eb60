# The support chat, the channel, the notification feed and push clicks: the
# texts and payload rules without a server, the screens' states against the
# local back end.
rudaviz_add_test(community_texts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_community_texts.cpp)
rudaviz_add_test(community_push SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_push_clicks.cpp)
foreach(suite support_chat notification_feed)
  rudaviz_add_test(community_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp
            ${CMAKE_CURRENT_LIST_DIR}/community_fixture.h
            ${CMAKE_CURRENT_LIST_DIR}/community_fixture.cpp
    TIMEOUT 240)
  add_dependencies(community_${suite} localbackend)
endforeach()
