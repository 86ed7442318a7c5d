// Constraint tests over a model compiled from the colour sample's source (rules changed per test),
// with a default devmode and printer data reached through kvtdma.
#pragma once

#include "core/constraint/const_engine.h"
#include "driver_fixture.h"

#include <yaml-cpp/yaml.h>

#include <memory>
#include <string>
#include <vector>

namespace constraint_test {

YAML::Node ColorSource();

// What one evaluation gave.
struct Outcome {
  WORD result;
  SHORT action;
  std::vector<WORD> rules7, rules8, related, involved;
  WORD flags;
  bool operator==(const Outcome&) const = default;
};

class ConstraintTest : public kvt::test::DriverTest {
 protected:
  ConstraintTest();
  ~ConstraintTest() override;
  void TearDown() override;

  // Compiles source, opens it from memory and fills a default devmode; null on failure.
  CdddHandle* Open(const YAML::Node& source);
  ConstContext Ctx() { return ConstContext{handle_, dm(), pd()}; }

  void Set(DDMID id, LONG value);
  void SetText(DDMID id, const std::u16string& text);
  LONG Get(DDMID id);

  // Evaluates id with a value in the width of type (null: the current value).
  Outcome Evaluate(DDMID id, WORD type, const LONG* value, WORD pass = kPassNormal, const WORD* changed = nullptr,
                   BOOL wholeItem = FALSE);

  CdddHandle* handle_ = nullptr;

 private:
  struct Files;
  std::unique_ptr<Files> files_;
};

}  // namespace constraint_test
