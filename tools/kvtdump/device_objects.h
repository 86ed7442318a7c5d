// The device-language objects between 'E''A' and 'E''B': two code bytes and big-endian parameters
// without a length field, so each object is read by its own layout. One row per object code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kvt::dump {

// Reads one object at `at`; on success `text` holds its decoded fields and `size` its byte count.
// False when the code is unknown or the object runs past the end (`text` then says which).
struct DeviceObject {
  uint16_t code = 0;  // first code byte in the high byte
  size_t size = 0;
  std::string name;
  std::string text;
};
bool ReadDeviceObject(const uint8_t* data, size_t size, size_t at, DeviceObject* object);

// True when the two bytes at `at` are the code of a device object.
bool IsDeviceObjectCode(const uint8_t* data, size_t size, size_t at);

}  // namespace kvt::dump
