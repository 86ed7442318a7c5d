// A run cut short ends cleanly. A disk that fills (a small file system where one can be mounted, a
// file size limit where not) ends the job within moments with exit 1, the file and the system's
// reason; a signal ends it with 128 + the signal. Neither leaves an output, a temporary file or
// folder, a file in the sandbox or a process behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "support/sandbox_fixture.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using kvt::test::ToolRun;

const std::string kBuildPrograms = KVT_BIN_DIR;

// A job whose pages kvtspool stores (collated copies made by the driver), `pages` of them, each with
// a picture of `side` pixels square: kvtspoolplay writes a page store and a print job of some size.
std::string StoredPagesJob(int pages, int copies, int side = 300) {
  std::string job = "set 0x010E 2\nset 0x200D 0x01020007\nset 0x000C " + std::to_string(copies) +
                    "\nset 0x0012 1\nset 0x1003 0\n";
  for (int i = 1; i <= pages; ++i) job += "page\ntext 100 100 \"Page " + std::to_string(i) + "\"\nimage 100 200 " + std::to_string(side) + " " + std::to_string(side) + "\n";
  return job;
}

// Every file and folder under a folder, by its path inside it. A tool may be writing there meanwhile:
// a name is taken as the walk found it, never looked up again (a file renamed since would make that
// fail), and a walk that an entry vanished from ends with what it found.
std::set<std::string> FilesUnder(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    names.insert(it->path().lexically_relative(folder).string());
  }
  return names;
}

// A tool started apart, with the signals at their defaults, its output into files of `folder`.
pid_t StartTool(const std::string& folder, const std::string& tool, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment);
std::vector<pid_t> ChildrenOf(pid_t parent);
bool WaitUntil(pid_t pid, const std::function<bool()>& ready);

class RunEnd : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    for (const char* folder : {"out", "tmp", "sandbox"}) fs::create_directories(Path(folder));
  }

  std::string Path(const std::string& name) const { return root() + "/" + name; }

  // The sandbox's print jobs and kvtspool's temporary files: what a run must not leave there.
  std::set<std::string> SpoolLeftovers() const {
    std::set<std::string> left;
    for (const char* folder : {"/spool/jobs", "/drive_c/WINDOWS/TEMP/QVKVT"}) {
      for (const std::string& name : FilesUnder(Path("sandbox") + folder)) left.insert(folder + ("/" + name));
    }
    return left;
  }

  // kvtprint started on a job of `pages` stored pages with images of `side` pixels, its device bytes
  // to out/a.prn, in the sandbox and with a temporary folder of its own.
  pid_t StartLargePrint(int pages, int side) {
    WriteHostFile(Path("large.job"), StoredPagesJob(pages, side));
    return StartTool(root(), "kvtprint", {"large.job", "out/a.kvt", "--device", "out/a.prn"},
                     {"TMPDIR=" + Path("tmp"), "KVT_ROOT=" + Path("sandbox")});
  }

  // The spooler process kvtprint `pid` started, once it runs (and with `intoItsJob`, once its files
  // are in the spool); -1 when kvtprint ended first.
  pid_t SpoolerOf(pid_t pid, bool intoItsJob) {
    pid_t spooler = -1;
    const bool seen = WaitUntil(pid, [&] {
      const std::vector<pid_t> children = ChildrenOf(pid);
      spooler = children.empty() ? -1 : children.front();
      return spooler > 0 && (!intoItsJob || !SpoolLeftovers().empty());
    });
    return seen ? spooler : -1;
  }

  ToolRun Tool(const std::string& tool, const std::string& arguments, const std::string& shell) {
    return kvt::test::RunTool(root(), tool, arguments,
                              "export KVT_ROOT='" + Path("sandbox") + "' TMPDIR='" + Path("tmp") + "'; " + shell);
  }

  // The words to start a tool in a mount namespace of its own with a small file system on `folder`
  // (a variable of the shell), whose files after the run are listed in `listing`; empty when this
  // system lets no one here mount one.
  std::string OnSmallDisk(const std::string& folder, const std::string& size, const std::string& listing) {
    for (const char* unshare : {"unshare -rm", "unshare -m"}) {
      const std::string probe = std::string(unshare) + " sh -c 'mount -t tmpfs -o size=64k tmpfs \"$0\"' '" +
                                Path("out") + "' 2>/dev/null";
      if (std::system(probe.c_str()) != 0) continue;
      return "timeout 60 " + std::string(unshare) + " sh -c 'mount -t tmpfs -o size=" + size + " tmpfs \"" + folder +
             "\" && \"$0\" \"$@\"; status=$?; (cd \"" + folder + "\" && find . -mindepth 1) >\"" + listing +
             "\"; exit $status' ";
    }
    return "";
  }
};

// Each of the three folders a print writes to, on a disk too small for the job: kvtprint stops at
// once (the write-failure box answers as no one is there: no retry), names the file and the reason,
// and leaves nothing on that disk or elsewhere.
TEST_F(RunEnd, AFullDiskEndsThePrintWithTheFileAndTheReason) {
  WriteHostFile(Path("stored.job"), StoredPagesJob(20, 2, 2000));
  WriteHostFile(Path("page.job"), "page\ntext 100 100 \"Hello\"\n");
  struct Case {
    const char* disk;  // the variable or folder on the small disk
    const char* size;
    const char* job;
    std::string words;   // of the reason
    std::string folder;  // where the named file lies
  } cases[] = {
      // The page store in the sandbox fills first: kvtspool's box is answered, the job fails.
      {"$KVT_ROOT", "4500k", "stored.job", ": cannot be written (No space left on device)", Path("sandbox") + "/"},
      {"$TMPDIR", "16k", "page.job", "cannot hand the stream to the spooler process: ", Path("tmp") + "/kvtspool."},
      {"out", "16k", "page.job", "out/a.kvt: cannot be written (No space left on device)", "out/a.kvt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disk);
    const std::string shell = OnSmallDisk(c.disk, c.size, Path("left.txt"));
    if (shell.empty()) GTEST_SKIP() << "no small file system can be mounted here: the file size limit test stands in";
    if (std::string(c.disk) == "$KVT_ROOT") {
      fs::remove_all(Path("sandbox"));  // the small disk holds the whole sandbox, from its first file
      fs::create_directories(Path("sandbox"));
    }
    const ToolRun r = Tool("kvtprint", std::string(c.job) + " out/a.kvt --device out/a.prn", shell);
    EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
    fs::remove_all(Path("out"));  // what a wrong run left must not be taken for the next one's
    fs::create_directories(Path("out"));
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.folder), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    const std::string left = ReadHostFile(Path("left.txt"));
    if (std::string(c.disk) == "$KVT_ROOT") {
      EXPECT_EQ(left.find("QVP"), std::string::npos) << left;
      EXPECT_EQ(left.find("job-"), std::string::npos) << left;
    } else {
      EXPECT_EQ(left, "");
    }
    EXPECT_EQ(FilesUnder(Path("tmp")), std::set<std::string>{});
  }
}

// Where nothing can be mounted a file size limit fills the disk for each file alike: the page store
// or the print job that passes it ends the spooling, the reason named.
TEST_F(RunEnd, AFileThatCannotGrowEndsTheSpoolingWithTheFileAndTheReason) {
  WriteHostFile(Path("copies.job"), StoredPagesJob(40, 10));
  ASSERT_EQ(Tool("kvtprint", "copies.job stream.kvt", "").exitCode, 0);
  // A banner job, whose device bytes kvtspool writes in one piece at the end.
  std::filesystem::copy_file(std::string(KVT_SOURCE_DIR) + "/data/jobs/banner_sheet.job", Path("banner.job"));
  ASSERT_EQ(Tool("kvtprint", "banner.job banner.kvt", "").exitCode, 0);
  struct Case {
    const char* tool;
    const char* arguments;
    const char* limitBlocks;
    const char* words;
  } cases[] = {
      // Ten copies of 750 KB of pages: the print job passes 2 MB, the stream and the store do not.
      {"kvtprint", "copies.job out/a.kvt --device out/a.prn", "2000", "kvtspoolplay: kvtspool failed the job"},
      {"kvtspoolplay", "'Ormix MF C4500' doc stream.kvt out/a.prn out/sizes.txt", "2000", "kvtspoolplay: kvtspool failed the job"},
      // The banner job's 1.8 KB do not fit in 1 KB: a job that lacks them is no job that printed.
      {"kvtspoolplay", "'Ormix MF C4500' doc banner.kvt out/a.prn out/sizes.txt", "1",
       "kvtspoolplay: the print job could not keep every byte kvtspool wrote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    const ToolRun r = Tool(c.tool, c.arguments, "ulimit -f " + std::string(c.limitBlocks) + "; trap '' XFSZ; timeout 60 ");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(Path("sandbox") + "/spool/jobs/job-"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(".prn: cannot be written (File too large)"), std::string::npos) << r.err;
    EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
    EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
    EXPECT_EQ(FilesUnder(Path("tmp")), std::set<std::string>{});
  }
}

// kvtui writes each picture whole or not at all, and names one it cannot write with the reason.
TEST_F(RunEnd, APictureThatCannotBeWrittenIsNamedAndLeavesNoFile) {
  WriteHostFile(Path("dialog.ui"), "open 520\nok\n");
  // Files of 1 KB at most: what kvtui says fits, the pictures do not.
  const std::string limit = "ulimit -f 1; trap '' XFSZ; ";
  struct Case {
    std::string arguments;
    const char* words;
  } cases[] = {
      {"--module '" + kBuildPrograms + "/kvtres.vrm' --picture graphics --png out/x.png", "kvtui: out/x.png: cannot be written (File too large)"},
      {"--module '" + kBuildPrograms + "/kvtres.vrm' --script dialog.ui --out out >/dev/null",
       "picture not written: out/dialog-open.png: cannot be written (File too large)"},
  };
  // The model's printer is installed first, as a run without the limit leaves it.
  ASSERT_EQ(Tool("kvtui", "--module '" + kBuildPrograms + "/kvtres.vrm' --picture graphics --png installed.png", "").exitCode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun r = Tool("kvtui", c.arguments, limit);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("-> out/x.png"), std::string::npos) << "no picture is announced that was not written";
    EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
  }
}

// A sandbox too small for the printer's files, or with no room for their folders: each tool says the
// system's reason, a full disk, not the reason of a copy cut short or of a folder missing after it.
TEST_F(RunEnd, ASandboxTooSmallForThePrintersFilesIsNamedAsFull) {
  WriteHostFile(Path("page.job"), "page\ntext 100 100 \"Hello\"\n");
  WriteHostFile(Path("sheet.ui"), "open 520\nok\n");
  for (const std::string disk : {"1m", "16m,nr_inodes=4"}) {
    for (const char* call : {"kvtdm new out/a.dm", "kvtprint page.job out/a.kvt",
                             "kvtui --printer 'Ormix MF C4500' --script sheet.ui --out out/pictures"}) {
      SCOPED_TRACE(disk + ": " + call);
      const std::string shell = OnSmallDisk("$KVT_ROOT", disk, Path("left.txt"));
      if (shell.empty()) GTEST_SKIP() << "no small file system can be mounted here";
      const std::string tool = std::string(call).substr(0, std::string(call).find(' '));
      const ToolRun r = Tool(tool, std::string(call).substr(tool.size() + 1), shell);
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("cannot install kvtres.vrm in the driver directory " + Path("sandbox")), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("(No space left on device)"), std::string::npos) << r.err;
      EXPECT_EQ(ReadHostFile(Path("left.txt")).find(".tmp."), std::string::npos) << "a copy's temporary file stays";
    }
  }
}

// The sheet's OK on a full disk: the settings that could not be stored are said lost, with the file
// and the reason (exit 1), for every output the session has; the file made for them goes.
TEST_F(RunEnd, ASheetWhoseSettingsCannotBeStoredSaysSoAndLeavesNoFile) {
  WriteHostFile(Path("sheet.ui"), "open 520\nok\n");
  const std::string small = OnSmallDisk("$KVT_ROOT", "40m", Path("left.txt"));
  if (small.empty()) GTEST_SKIP() << "no small file system can be mounted here";
  // In the small disk's namespace: the printer is set up and the sheet stored once, then the disk fills.
  const std::string fill =
      "sh -c \"\\\"\\$0\\\" --printer 'Ormix MF C4500' --script sheet.ui --out first >/dev/null 2>&1 && "
      "dd if=/dev/zero of=\\\"\\$KVT_ROOT/fill\\\" bs=4k 2>/dev/null; exec \\\"\\$0\\\" \\\"\\$@\\\"\" ";
  for (const char* output : {"--save-devmode out/a.dm", "--dump-settings", "--save-devmode -"}) {
    SCOPED_TRACE(output);
    const ToolRun r = Tool("kvtui", "--printer 'Ormix MF C4500' --script sheet.ui --out out/pictures " + std::string(output),
                           small + fill);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("kvtui: the sheet's settings were not all stored: " + Path("sandbox") + "/drive_c/WINDOWS/TEMP/QVF"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(".tmp: cannot be written (No space left on device)"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out/a.dm")));
    // The first run's document-property file stays, as the driver keeps it; the second made none.
    const std::string left = ReadHostFile(Path("left.txt"));
    EXPECT_EQ(left.find("QVF"), left.rfind("QVF")) << left;
    fs::remove_all(Path("out"));
    fs::create_directories(Path("out"));
  }
}

pid_t StartTool(const std::string& folder, const std::string& tool, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
  std::vector<std::string> args{kBuildPrograms + "/" + tool};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("KVT_ROOT=", 0) != 0 && entry.rfind("TMPDIR=", 0) != 0) env.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  for (std::string& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder + "/started-out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder + "/started-err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, s);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// The processes whose parent is `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end while it is looked at: its file then reads as nothing.
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    std::getline(stat, text);
    const size_t end = text.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream rest(text.substr(end + 2));
    char state = 0;
    pid_t ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
  }
  return children;
}

bool Exists(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// Polls until `ready` holds (true) or the process ended (false).
bool WaitUntil(pid_t pid, const std::function<bool()>& ready) {
  for (;;) {
    if (ready()) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A signal in the middle of a large job, at the moments that hold something to clean up: the scratch
// root (no KVT_ROOT), a half-written output, the spooler process and its folder.
TEST_F(RunEnd, ASignalEndsTheRunAndLeavesNothingBehind) {
  WriteHostFile(Path("large.job"), StoredPagesJob(3000, 2));
  const std::string tmp = Path("tmp");
  const auto any = [](const std::string& folder, const std::string& start) {
    for (const std::string& name : FilesUnder(folder)) {
      if (name.rfind(start, 0) == 0) return true;
    }
    return false;
  };
  pid_t spooler = -1;
  struct Case {
    int signal;
    bool sandbox;  // KVT_ROOT set (else the run makes a scratch root)
    const char* moment;
    std::function<bool(pid_t)> ready;
  } cases[] = {
      {SIGHUP, false, "while it sets its scratch root up", [&](pid_t) { return any(tmp, "kvtroot."); }},
      {SIGINT, true, "while it writes the stream", [&](pid_t) { return any(Path("out"), ".a.kvt."); }},
      {SIGTERM, true, "while kvtspoolplay spools",
       [&](pid_t pid) {
         const std::vector<pid_t> children = ChildrenOf(pid);
         spooler = children.empty() ? -1 : children.front();
         return spooler > 0 && any(tmp, "kvtspool.");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    spooler = -1;
    std::vector<std::string> env{"TMPDIR=" + tmp};
    if (c.sandbox) env.push_back("KVT_ROOT=" + Path("sandbox"));
    const pid_t pid = StartTool(root(), "kvtprint", {"large.job", "out/a.kvt", "--device", "out/a.prn"}, env);
    ASSERT_GT(pid, 0);
    if (!WaitUntil(pid, [&] { return c.ready(pid); })) {
      ADD_FAILURE() << "the job ended before the moment came: " << ReadHostFile(root() + "/started-err.txt");
      continue;
    }
    if (spooler > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));  // well into its job
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << status;
    EXPECT_TRUE(spooler < 0 || !Exists(spooler)) << "kvtspoolplay still runs";
    EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
    EXPECT_EQ(FilesUnder(tmp), std::set<std::string>{});
    EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
  }
}

// A signal in the middle of a kvtui session, once pictures are written: they go, and with them the
// out folder and the folders above it that the session made; a folder that was there stays.
TEST_F(RunEnd, ASignalInAUiSessionRemovesThePicturesAndTheFoldersItMade) {
  struct Case {
    int signal;
    const char* out;
  } cases[] = {{SIGTERM, "out/made/pictures"}, {SIGINT, "out"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const pid_t pid = StartTool(root(), "kvtui",
                                {"--printer", "Ormix MF C4500", "--script", std::string(KVT_SOURCE_DIR) + "/data/ui/look_document.ui",
                                 "--out", c.out},
                                {"TMPDIR=" + Path("tmp"), "KVT_ROOT=" + Path("sandbox")});
    ASSERT_GT(pid, 0);
    if (!WaitUntil(pid, [&] { return FilesUnder(Path(c.out)).size() >= 4; })) {
      ADD_FAILURE() << "the session ended before it wrote pictures: " << ReadHostFile(root() + "/started-err.txt");
      continue;
    }
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.signal) << status;
    EXPECT_TRUE(fs::is_directory(Path("out"))) << "the folder that was there stays";
    EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
    EXPECT_EQ(FilesUnder(Path("tmp")), std::set<std::string>{});
  }
}

// A spooler process that dies is named with the signal that ended it.
TEST_F(RunEnd, ASpoolerProcessThatDiesIsNamedWithItsSignal) {
  const pid_t pid = StartLargePrint(3000, 2);
  ASSERT_GT(pid, 0);
  const pid_t spooler = SpoolerOf(pid, false);
  ASSERT_GT(spooler, 0);
  kill(spooler, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(ReadHostFile(root() + "/started-err.txt").find("the device road failed: kvtspoolplay was ended by signal 9 (Killed)"),
            std::string::npos)
      << ReadHostFile(root() + "/started-err.txt");
  EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
  EXPECT_EQ(FilesUnder(Path("tmp")), std::set<std::string>{});
}

}  // namespace

namespace {

// A job handed to its output leaves the spooler as a printed job does: a kept sandbox holds no print
// job after a job, a fax to three destinations, or a stored form the printer interface sent again.
TEST_F(RunEnd, APrintedJobLeavesTheSpool) {
  const std::string jobs = std::string(KVT_SOURCE_DIR) + "/data/jobs/";
  WriteHostFile(Path("page.job"), "page\ntext 100 100 \"Hello\"\n");
  for (const std::string& job : {Path("page.job"), jobs + "fax_three.job", jobs + "form_register.job", jobs + "form_resend.job"}) {
    SCOPED_TRACE(job);
    const ToolRun r = Tool("kvtprint", "'" + job + "' out/a.kvt --device out/a.prn", "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
  }
  const ToolRun spooled = Tool("kvtspoolplay", "'Ormix MF C4500' doc out/a.kvt out/b.prn out/sizes.txt", "");
  EXPECT_EQ(spooled.exitCode, 0) << spooled.err;
  EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
}

// A signal in the last moments of a run, after the spooler process ended, leaves no print job behind.
TEST_F(RunEnd, ASignalAfterTheSpoolerEndedLeavesNoJob) {
  const pid_t pid = StartLargePrint(1500, 1);
  ASSERT_GT(pid, 0);
  bool seen = false;
  const bool ended = WaitUntil(pid, [&] {
    const bool running = !ChildrenOf(pid).empty();
    seen = seen || running;
    return seen && !running;
  });
  if (ended) kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 128 + SIGTERM || WEXITSTATUS(status) == 0)) << status;
  EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
  EXPECT_EQ(FilesUnder(Path("tmp")), std::set<std::string>{});
  if (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) {
    EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
  }
}

// A reader of standard output that goes away ends the run as SIGPIPE does, with what it made removed:
// the scratch root, the stream file of a run whose device bytes go to the pipe, a session's pictures
// and the out folder it made (its log goes out as it ends, to a reader that is gone by then).
TEST_F(RunEnd, ABrokenPipeEndsTheRunAndLeavesNothingBehind) {
  WriteHostFile(Path("large.job"), StoredPagesJob(20, 1));
  const std::string scratch = "unset KVT_ROOT; ";
  const std::string session =
      "--printer 'Ormix MF C4500' --script '" + std::string(KVT_SOURCE_DIR) + "/data/ui/look_document.ui' --out out/made";
  struct Case {
    const char* tool;
    std::string arguments;
    std::string shell;
    const char* reader = "head -c 100 >/dev/null";
  } cases[] = {
      {"kvtprint", "large.job -", scratch},
      {"kvtprint", "large.job out/a.kvt --device -", scratch},
      {"kvtprint", "large.job out/a.kvt --device -", ""},
      {"kvtdump", "stream.kvt", ""},
      {"kvtui", session, scratch, "true"},
      {"kvtui", session, "", "true"},
  };
  ASSERT_EQ(Tool("kvtprint", "large.job stream.kvt", "").exitCode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments + (c.shell.empty() ? "" : " without KVT_ROOT"));
    Tool(c.tool, c.arguments + "; echo $? >'" + Path("status.txt") + "'; } | " + c.reader, c.shell + "{ ");
    EXPECT_EQ(ReadHostFile(Path("status.txt")), std::to_string(128 + SIGPIPE) + "\n");
    EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
    EXPECT_EQ(FilesUnder(Path("tmp")), std::set<std::string>{});
    EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
  }
}

// SIGKILL of kvtprint: the spooler process ends with it at once and removes what it made; only the
// folder kvtprint made for it stays, empty (the stream it read had no name left).
TEST_F(RunEnd, TheSpoolerProcessEndsWhenItsParentIsKilled) {
  const pid_t pid = StartLargePrint(3000, 2);
  ASSERT_GT(pid, 0);
  const pid_t spooler = SpoolerOf(pid, true);
  ASSERT_GT(spooler, 0);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Ended: gone, or a zombie its new parent has not reaped yet.
  const auto running = [spooler] {
    std::ifstream stat("/proc/" + std::to_string(spooler) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t end = text.rfind(')');
    return end != std::string::npos && end + 2 < text.size() && text[end + 2] != 'Z';
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(running()) << "kvtspoolplay outlives its parent";
  EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
  const std::set<std::string> left = FilesUnder(Path("tmp"));
  EXPECT_EQ(left.size(), 1u);
  for (const std::string& name : left) EXPECT_TRUE(name.rfind("kvtspool.", 0) == 0 && name.find('/') == std::string::npos) << name;
  // A parent that ended before the spooler process asked to end with it (its parent is now another
  // process): it ends at once, as on SIGTERM. (What the killed kvtprint staged itself stays: nothing
  // ran to remove it.)
  fs::remove_all(Path("out"));
  fs::create_directories(Path("out"));
  ASSERT_EQ(Tool("kvtprint", "large.job stream.kvt", "").exitCode, 0);
  const ToolRun orphan = Tool("kvtspoolplay", "--parent 1 'Ormix MF C4500' doc stream.kvt out/a.prn out/sizes.txt", "");
  EXPECT_EQ(orphan.exitCode, 128 + SIGTERM) << orphan.err;
  EXPECT_EQ(FilesUnder(Path("out")), std::set<std::string>{});
  EXPECT_EQ(SpoolLeftovers(), std::set<std::string>{});
}

}  // namespace
