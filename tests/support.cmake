# Shared test helpers: oco_test_support (Cp950() and friends).
add_subdirectory(support)
