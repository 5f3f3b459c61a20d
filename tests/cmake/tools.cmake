add_test(NAME Tools.PlayRecordDump COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/platform/tools/tools_checks.sh $<TARGET_FILE:rotten-road> ${CMAKE_SOURCE_DIR})
