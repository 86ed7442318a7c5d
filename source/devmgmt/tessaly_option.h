// CPSWTessalyOption: the supported model family, checked by its sysObjectID before options are read.
#pragma once

#include "devmgmt/dev_comm_option.h"

class KVT_DEVMGMT_API CPSWTessalyOption : public CPSWDevCommOption {
 public:
  CPSWTessalyOption();
  CPSWTessalyOption(const CPSWTessalyOption& other);
  CPSWTessalyOption& operator=(const CPSWTessalyOption& other);

  int32_t Init(int32_t protocol, const char* address, uint32_t number1, uint32_t number2, uint32_t number3) override;
  bool is_supported_OID(const char* oid) const override;
  using CPSWDevCommOption::get_option;
  // Overriding some overloads would hide the rest; the using-declaration keeps the uint32_t one
  // callable on this class.
  int32_t get_option(const char* name, const char** text, uint16_t index) const override;
  int32_t get_option(const char* name, int32_t* value, uint16_t index) const override;
  int32_t get_option(const char* name, bool* value, uint16_t index) const override;
  ~CPSWTessalyOption() override;

  // Points into the object, so it is valid only while the object lives.
  const char* sys_object_id() const { return m_sysObjectID; }

 private:
  // Queries the device, so Init runs it only after the base Init succeeded.
  int32_t is_supported_device();

  // Empty from construction until is_supported_device fills it.
  char m_sysObjectID[256];
};
