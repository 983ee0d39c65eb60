# The background downloader: jobs, their transfers and the task database.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/download_job.h
  ${CMAKE_CURRENT_LIST_DIR}/download_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_task_id.h
  ${CMAKE_CURRENT_LIST_DIR}/download_task_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_task_store.h
  ${CMAKE_CURRENT_LIST_DIR}/download_task_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_transfer.h
  ${CMAKE_CURRENT_LIST_DIR}/download_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/background_downloader.h
  ${CMAKE_CURRENT_LIST_DIR}/background_downloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/background_work.h
  ${CMAKE_CURRENT_LIST_DIR}/durable_file.h
  ${CMAKE_CURRENT_LIST_DIR}/durable_file.cpp)
