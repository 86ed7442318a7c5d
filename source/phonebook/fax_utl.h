// One caller's phone-book context: the open phone book, its walks and the user's settings.
#pragma once

#include "phonebook/database.h"
#include "phonebook/settings.h"
#include "phonebook/walks.h"

struct FaxUtl {
  FaxUtl(kvt::phone::FileSystem& files, kvt::phone::UserRegistry& registry) : db(files), registry(&registry) {}

  kvt::phone::Database db;
  kvt::phone::TagWalk tagWalk;
  kvt::phone::SearchWalk searchWalk;
  kvt::phone::GroupWalk groupWalk;
  kvt::phone::Settings settings;
  kvt::phone::UserRegistry* registry;
};

namespace kvt::phone {

// A context over other file and registry services (tests inject failures through them).
FaxUtl* CreateFaxUtl(FileSystem& files, UserRegistry& registry);

}  // namespace kvt::phone
