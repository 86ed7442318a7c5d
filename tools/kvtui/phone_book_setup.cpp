/*
 * Makes a phone-book file through functions looked up in a library at run time. MakePhoneBook
 * checks the argument count, loads the library, binds its five entry points and obtains a context;
 * Fill then creates the book, writes one record for each group of three texts and closes it. The
 * bound pointers lead into the loaded module, so the context is destroyed before the module is
 * freed.
 */
#include "phone_book_setup.h"

#include "phonebook/tl_api.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <cstring>

namespace kvt::ui {
namespace {

// The library's functions the book is made with.
struct PhoneLibrary {
  decltype(&TL_CreateFaxUtl) create = nullptr;
  decltype(&TL_DestroyFaxUtl) destroy = nullptr;
  decltype(&TL_createDataBase) createBook = nullptr;
  decltype(&TL_writeKojin) writeIndividual = nullptr;
  decltype(&TL_closeDataBase) closeBook = nullptr;
};

// F is deduced from the struct's member, which takes its type from the library's header, so the
// cast follows that declaration.
template <typename F>
bool Bind(HMODULE module, const char* name, F* function) {
  *function = reinterpret_cast<F>(GetProcAddress(module, name));
  return *function != nullptr;
}

// A text in the ANSI code page into a field, which it must fit with its end.
template <size_t N>
bool AnsiField(const std::u16string& text, char (&field)[N]) {
  // The conversion gets an explicit length and writes no terminator; this clearing supplies it.
  std::memset(field, 0, N);
  // WideCharToMultiByte fails for a length of 0, so an empty text is settled here.
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
  // The limit counts bytes, not characters: a field of 8 takes 7 bytes and refuses 8, and a
  // double-byte character uses two of them.
  if (bytes <= 0 || static_cast<size_t>(bytes) >= N) return false;
  return WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, field, bytes, nullptr, nullptr) == bytes;
}

// Measures first, then converts into a string of that size. A text that is empty or cannot be
// converted gives an empty string.
std::string AnsiText(const std::u16string& text) {
  const int length = static_cast<int>(text.size());
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, out.data(), bytes, nullptr, nullptr);
  return out;
}

bool Fill(FaxUtl* utl, const PhoneLibrary& library, const std::vector<Argument>& arguments, std::string* why) {
  if (library.createBook(utl, AnsiText(arguments[0].text).c_str()) != 0) {
    *why = "the phone book cannot be made at that path";
    return false;
  }
  // Argument 0 is the path, so individuals start at 1, 4, 7 and so on; i / 3 + 1 numbers them from
  // one, as i = 4 gives 2.
  for (size_t i = 1; i < arguments.size(); i += 3) {
    KojinInfo entry{};
    if (!AnsiField(arguments[i].text, entry.name) || !AnsiField(arguments[i + 1].text, entry.reading) ||
        !AnsiField(arguments[i + 2].text, entry.faxNumber)) {
      *why = "individual " + std::to_string(i / 3 + 1) + " does not fit the phone book's record";
      return false;
    }
    WORD id = 0;
    if (library.writeIndividual(utl, &entry, &id, -1) != 0) {
      *why = "individual " + std::to_string(i / 3 + 1) + " is not stored";
      return false;
    }
  }
  // A return from the loop above skips this close; the caller destroys the context in either case.
  if (library.closeBook(utl, 0) != 0) {
    *why = "the phone book is not written";
    return false;
  }
  return true;
}

}  // namespace

bool MakePhoneBook(const std::vector<Argument>& arguments, std::string* why) {
  // Seven arguments are a path and two individuals, (7 - 1) % 3 = 0. The path itself must be
  // present, since Fill reads arguments[0] without a check.
  if ((arguments.size() - 1) % 3 != 0) {
    *why = "an individual is three texts: name, reading and fax number";
    return false;
  }
  HMODULE module = kvt::test::InstallModule("kvtphone") ? LoadLibraryW(u"kvtphone.dll") : nullptr;
  PhoneLibrary library;
  if (module == nullptr || !Bind(module, "TL_CreateFaxUtl", &library.create) ||
      !Bind(module, "TL_DestroyFaxUtl", &library.destroy) || !Bind(module, "TL_createDataBase", &library.createBook) ||
      !Bind(module, "TL_writeKojin", &library.writeIndividual) || !Bind(module, "TL_closeDataBase", &library.closeBook)) {
    // Reached also when the module loaded but lacks one of the functions, so it may have to be let
    // go.
    if (module != nullptr) FreeLibrary(module);
    *why = "the phone-book library is not built";
    return false;
  }
  FaxUtl* utl = library.create();
  const bool made = utl != nullptr && Fill(utl, library, arguments, why);
  // Fill has set its own reason when it failed; this covers the case where it never ran.
  if (utl == nullptr) *why = "the phone-book library has no context to give";
  if (utl != nullptr) library.destroy(utl);
  FreeLibrary(module);
  return made;
}

}  // namespace kvt::ui
