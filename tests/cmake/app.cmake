add_test(NAME App.CommandLine COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/cli_checks.sh $<TARGET_FILE:rotten-road> ${CMAKE_SOURCE_DIR})
