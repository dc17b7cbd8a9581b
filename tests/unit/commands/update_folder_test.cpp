/*
 * Checks the folder that installers are written into and the files created there, by running the
 * real functions on the file system and reading back modes, contents and error texts. The folder
 * tests put a directory, link or plain file in place first and look at what open_update_folder
 * makes of it. The installer tests open the folder, pass its handle and a bare file name to
 * create_installer_file, and pass a full path to append_to_installer, so both must name the same
 * file. The TMPDIR case changes the process environment instead and puts it back.
 */
#include "../../../src/main/commands/update_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "temp_folder.h"

namespace orvik::shell {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

mode_t mode_of(const std::filesystem::path& path) {
  // The zeroed struct makes a failed lstat come out as mode 0, which no expectation here accepts.
  // lstat also reports on a link itself, not on its target.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  // The mask drops the file type bits, so a directory's 040700 compares as 0700.
  return info.st_mode & 07777;
}

TEST(UpdateFolder, IsCreatedPrivateWithItsMissingParents) {
  TempFolder temp;
  const auto folder = temp.path() / "deep" / "tmp" / "orvik-update";
  const auto opened = open_update_folder(folder.string());
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(mode_of(folder), 0700u);
}

TEST(UpdateFolder, AnExistingPrivateFolderIsReused) {
  TempFolder temp;
  const auto folder = temp.path() / "orvik-update";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  write_file((folder / "old.deb").string(), "kept");
  ASSERT_TRUE(open_update_folder(folder.string()));
  EXPECT_EQ(read_file((folder / "old.deb").string()), "kept");
}

TEST(UpdateFolder, RefusesWhatAnotherUserCouldHavePlanted) {
  TempFolder temp;
  const auto elsewhere = temp.path() / "elsewhere";
  // The target is a private folder of our own, so the link itself is the only ground for refusing
  // it.
  std::filesystem::create_directory(elsewhere);
  ::chmod(elsewhere.c_str(), 0700);

  const auto symlinked = temp.path() / "link";
  std::filesystem::create_directory_symlink(elsewhere, symlinked);
  const auto plain_file = temp.path() / "file";
  write_file(plain_file.string(), "x");

  for (const auto& folder : {symlinked, plain_file}) {
    const auto opened = open_update_folder(folder.string());
    ASSERT_FALSE(opened) << folder;
    EXPECT_EQ(opened.error(), "unsafe update folder") << folder;
  }
  // Refused without being changed: the link's target keeps its mode.
  EXPECT_EQ(mode_of(elsewhere), 0700u);
}

TEST(UpdateFolder, AnOwnFolderLeftOpenToOthersIsMadePrivateAndUsed) {
  // 0500 differs from the others: the owner lacks write there, so clearing the group and other
  // bits would leave 0500. The mode has to be set to 0700 outright.
  for (const mode_t mode : {0775u, 0770u, 0777u, 0755u, 0500u}) {
    TempFolder temp;
    const auto folder = temp.path() / "orvik-update";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    write_file((folder / "old.deb").string(), "kept");
    // chmod comes after the file is written, since 0500 would stop an ordinary user from adding
    // it, and unlike mkdir it is not narrowed by the umask.
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    const auto opened = open_update_folder(folder.string());
    ASSERT_TRUE(opened) << std::oct << mode << ": " << opened.error();
    EXPECT_EQ(mode_of(folder), 0700u) << std::oct << mode;
    EXPECT_EQ(read_file((folder / "old.deb").string()), "kept");
  }
}

TEST(UpdateFolder, RefusesAFolderOwnedBySomeoneElse) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing an owner needs root";
  TempFolder temp;
  const auto folder = temp.path() / "orvik-update";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // The mode stays 0700, so the owner is all that sets this folder apart from an accepted one.
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  const auto opened = open_update_folder(folder.string());
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "unsafe update folder");
}

TEST(UpdateFolder, FollowsTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  // Copied before the first setenv, which may invalidate the pointer from getenv. Later saved is
  // only compared with null, to tell an unset variable from an empty one.
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", "/var/tmp/x", 1);
  EXPECT_EQ(update_folder_path(), "/var/tmp/x/orvik-update");
  ::setenv("TMPDIR", "", 1);
  // An empty TMPDIR counts as unset; taken literally it would give /orvik-update.
  EXPECT_EQ(update_folder_path(), "/tmp/orvik-update");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(update_folder_path(), "/tmp/orvik-update");
  if (saved != nullptr) ::setenv("TMPDIR", restore.c_str(), 1);
}

TEST(InstallerFile, IsCreatedEmptyAndEmptiedAgain) {
  TempFolder temp;
  const auto folder = open_update_folder(temp.file("orvik-update"));
  ASSERT_TRUE(folder);
  const auto path = temp.file("orvik-update/a.deb");
  ASSERT_TRUE(create_installer_file(folder->get(), "a.deb"));
  const unsigned char bytes[] = {'a', 'b', 'c'};
  ASSERT_TRUE(append_to_installer(path, bytes, 3));
  // The length decides, not the array: three bytes and then two give abc followed by ab.
  ASSERT_TRUE(append_to_installer(path, bytes, 2));
  EXPECT_EQ(read_file(path), "abcab");
  ASSERT_TRUE(create_installer_file(folder->get(), "a.deb"));
  EXPECT_EQ(read_file(path), "");
}

TEST(InstallerFile, NeverWritesThroughASymlink) {
  TempFolder temp;
  const auto folder = open_update_folder(temp.file("orvik-update"));
  ASSERT_TRUE(folder);
  const auto victim = temp.file("victim");
  write_file(victim, "precious");
  std::filesystem::create_symlink(victim, temp.file("orvik-update/a.deb"));

  EXPECT_FALSE(create_installer_file(folder->get(), "a.deb"));
  const unsigned char bytes[] = {'x'};
  EXPECT_FALSE(append_to_installer(temp.file("orvik-update/a.deb"), bytes, 1));
  EXPECT_EQ(read_file(victim), "precious");
}

TEST(InstallerFile, AppendingToARemovedFileFailsWithTheSystemMessage) {
  TempFolder temp;
  const unsigned char bytes[] = {'x'};
  const auto appended = append_to_installer(temp.file("gone.deb"), bytes, 1);
  ASSERT_FALSE(appended);
  EXPECT_EQ(appended.error(), "No such file or directory (os error 2)");
  // Appending must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(temp.file("gone.deb")));
}

}  // namespace
}  // namespace orvik::shell
