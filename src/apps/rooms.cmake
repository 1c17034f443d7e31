# smokeline-rooms: the standalone room server (src/apps/rooms_main.cpp).
add_executable(smokeline-rooms ${CMAKE_CURRENT_LIST_DIR}/rooms_main.cpp)
target_link_libraries(smokeline-rooms PRIVATE smk_rooms)
