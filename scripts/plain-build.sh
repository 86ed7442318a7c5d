# The plain build's configuration, shared by the sample job and the test command so that running both
# on a fresh machine builds the plain tree once. Line tables are all the tests' stack traces need, and
# cost far less to compile than full debug information. Benchmarks are built on request
# (cmake -DKVT_BENCH=ON build): nothing here runs them. Sources compile in unity batches, which keeps
# the sample job's first build short; the test command's sanitizer build compiles them one by one.
lines_only="-O2 -g1 -DNDEBUG"
plain_config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$lines_only"
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$lines_only" -DKVT_BENCH=OFF -DKVT_UNITY=ON)
