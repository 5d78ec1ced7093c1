# Seconds each test program takes on two cores (CTest's COST: the longest start first on a
# machine that has no times of its own yet). A program missing here costs 1.
set(VX_TEST_COST_window_process_tests 600)
set(VX_TEST_COST_app_tests 110)
