add_test(NAME Ads.ShippedAdvertsShowAndClose COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ads/adverts.sh $<TARGET_FILE:rotten-road> ${CMAKE_SOURCE_DIR})
