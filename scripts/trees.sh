# The CMake settings of the suite's two build trees, for test.sh and fuzz.sh (sourced).
# The normal build: what players get, with the tests that run in-process (those that run the real
# programs run in the sanitizer build).
normal_tree_settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQXR_TESTS=ON -DQXR_PROCESS_TESTS=OFF)
# The sanitizer build: clang, AddressSanitizer, LeakSanitizer and UBSan, and the fuzz targets
# with the coverage they need, so that no third build compiles the program for the fuzzers.
sanitizer_tree_settings=(-DCMAKE_BUILD_TYPE=Debug -DQXR_SANITIZE=ON -DQXR_FUZZ=ON -DQXR_TESTS=ON -DQXR_PROCESS_TESTS=ON
                         -DQXR_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
