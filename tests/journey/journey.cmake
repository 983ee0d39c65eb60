# The user's journey through the real executable on a virtual screen, started
# as the README starts it, and the check for secrets the run left behind.
# The journey starts the local back end on its fixed port, so only one runs
# at a time.
set(journey_work ${CMAKE_BINARY_DIR}/journey)
add_test(NAME journey
         COMMAND dbus-run-session -- /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/journey.py
                 ${PROJECT_SOURCE_DIR} ${journey_work} ${CMAKE_BINARY_DIR}/journey-shots)
set_tests_properties(journey PROPERTIES
  TIMEOUT 480
  FIXTURES_SETUP journey_run
  RESOURCE_LOCK localbackend_fixed_port)
add_test(NAME journey_secrets
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/secrets_at_rest.py ${journey_work})
set_tests_properties(journey_secrets PROPERTIES
  TIMEOUT 60
  FIXTURES_REQUIRED journey_run)
