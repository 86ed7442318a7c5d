/*
 * Turns a YAML model into an opened driver model without writing files: the source is compiled to
 * a main and a linked image, both are opened from memory, and a default devmode is filled through
 * them. Open has to succeed before the other helpers can be used, because they work on that
 * devmode and, for evaluation, on its handle. Evaluate copies its results into plain vectors, so
 * tests can compare them after the engine's memory has been released.
 */
#include "constraint_fixture.h"

#include "compiler.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace constraint_test {

// Keeps the compiled images alive for as long as the files opened on them, along with the handle
// that points to both files.
struct ConstraintTest::Files {
  dddc::CompiledModel compiled;
  DddOpenFile main{};
  DddOpenFile linked{};
  CdddHandle handle{};
};

YAML::Node ColorSource() { return YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml"); }

// The constructor and destructor are defined here because the unique_ptr member needs the complete
// Files type, which the header merely declares.
ConstraintTest::ConstraintTest() = default;
ConstraintTest::~ConstraintTest() = default;

void ConstraintTest::TearDown() {
  if (files_ != nullptr) {
    // The linked file was opened with the main file as its parent, so it is closed first.
    DFILE_CloseFileX(&files_->linked);
    DFILE_CloseFileX(&files_->main);
    files_.reset();
  }
  DriverTest::TearDown();
}

CdddHandle* ConstraintTest::Open(const YAML::Node& source) {
  if (files_ != nullptr) {  // a test may reopen with another source
    DFILE_CloseFileX(&files_->linked);
    DFILE_CloseFileX(&files_->main);
  }
  // Replacing the struct frees the previous images, which is why files still open on them are
  // closed before this. Handles returned by an earlier call are no longer valid afterwards.
  files_ = std::make_unique<Files>();
  files_->compiled = dddc::compileModel(source, dddc::CompileOptions{});
  auto& main = files_->compiled.main.bytes;
  auto& linked = files_->compiled.linked.bytes;
  files_->main.fileNumber = DDD_FILE_MAIN;
  if (DFILE_OpenImage(&files_->main, main.data(), static_cast<DWORD>(main.size()), nullptr) != DDD_OK) return nullptr;
  files_->main.fileNumber = DDD_FILE_MAIN;
  if (ddd_VersionCheck(&files_->main) != DDD_OK) return nullptr;
  if (DFILE_OpenImage(&files_->linked, linked.data(), static_cast<DWORD>(linked.size()), &files_->main) != DDD_OK) {
    return nullptr;
  }
  files_->linked.fileNumber = DDD_FILE_LINKED;
  files_->handle = CdddHandle{&files_->main, &files_->linked, nullptr};
  handle_ = &files_->handle;
  if (!cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Constraint test")) return nullptr;
  return handle_;
}

void ConstraintTest::Set(DDMID id, LONG value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  // The item is read first to learn its type and size, so a caller can pass a plain number for any
  // numeric width. The write then takes the low bytes of raw.
  ASSERT_EQ(ddm_GetValue(id, dm(), pd(), &type, &size, &current), DdmOk) << std::hex << id;
  const DWORD raw = static_cast<DWORD>(value);
  ASSERT_EQ(ddm_SetValue(id, dm(), pd(), type, size, &raw), DdmOk) << std::hex << id;
}

void ConstraintTest::SetText(DDMID id, const std::u16string& text) {
  LPCWSTR p = text.c_str();
  // The size is in bytes and includes the terminator, so "Mine" gives (4 + 1) * 2 = 10. The data
  // argument is the address of the pointer, not the text itself.
  ASSERT_EQ(ddm_SetValue(id, dm(), pd(), DdmTypeWStr, static_cast<DWORD>((text.size() + 1) * 2), &p), DdmOk);
}

LONG ConstraintTest::Get(DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  EXPECT_EQ(ddm_GetValue(id, dm(), pd(), &type, &size, &current), DdmOk) << std::hex << id;
  // A 16-bit signed value has to be sign-extended: the bits 0xFFF1 mean -15 and would otherwise
  // come out as 65521.
  if (type == DdmTypeI16) return static_cast<SHORT>(current);
  return static_cast<LONG>(current);
}

namespace {

std::vector<WORD> Entries(const ConstWordArray& a) { return std::vector<WORD>(a.entries, a.entries + a.count); }

}  // namespace

// A null value is handed on as null, which asks about the current setting. The lists are copied
// out before the ConstData is freed. The involved ids arrive as a separate zero-terminated block,
// possibly null, that the caller has to free.
Outcome ConstraintTest::Evaluate(DDMID id, WORD type, const LONG* value, WORD pass,
                                                 const WORD* changed, BOOL wholeItem) {
  BYTE bytes[4] = {};
  if (value != nullptr) std::memcpy(bytes, value, 4);
  ConstData* data = const_AllocConstData();
  WORD* involved = nullptr;
  Outcome out{};
  out.result = const_UpdateConstDataX(pass, nullptr, handle_, dm(), pd(), changed, id, type,
                                      value != nullptr ? bytes : nullptr, data, &involved, wholeItem);
  out.action = data->action;
  out.flags = data->conditionFlags;
  out.rules7 = Entries(data->rules7.array);
  out.rules8 = Entries(data->rules8.array);
  out.related = Entries(data->related.array);
  for (WORD* p = involved; p != nullptr && *p != 0; ++p) out.involved.push_back(*p);
  if (involved != nullptr) GlobalFree(involved);
  const_FreeConstData(data);
  return out;
}

}  // namespace constraint_test
