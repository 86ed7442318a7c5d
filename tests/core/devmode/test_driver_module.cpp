// Stands in for a driver module that loads kvtdma: a library of its own in the driver directory, to
// whose handle the tests bind string 32766.
extern "C" __attribute__((visibility("default"))) int kvtdm_test_driver_module() { return 1; }
