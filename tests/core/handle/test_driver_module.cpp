// Stands in for a driver module that loads kvtdma: a library in the driver directory to whose handle
// the tests bind the module strings.
extern "C" __attribute__((visibility("default"))) int kvt_core_handle_test_driver_module() { return 1; }
