// Stands in for a driver module (kvtfaxui, kvtspool ...): a library in the driver directory whose
// handle the resource-service tests start the service with.
extern "C" __attribute__((visibility("default"))) int kvt_util_test_driver_module() { return 1; }
