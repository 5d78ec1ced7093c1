# The program on a virtual display driven with synthetic X events (tests/e2e): it starts the
# built program, so it is built after it.
add_executable(customisation_e2e_tests tests/e2e/MenuProcessTest.cpp)
target_link_libraries(customisation_e2e_tests PRIVATE vx_testmain GTest::gtest)
target_compile_definitions(customisation_e2e_tests PRIVATE VX_BIN_DIR="${VEXIL_BIN_DIR}")
set_target_properties(customisation_e2e_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
add_dependencies(customisation_e2e_tests vexil)
add_test(NAME customisation_e2e_tests COMMAND customisation_e2e_tests)
set_tests_properties(customisation_e2e_tests PROPERTIES TIMEOUT 300)
