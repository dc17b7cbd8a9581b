/*
 * Runs copy_installer and discard_installer_copy against a real folder on disk and inspects what
 * they leave there. The fixture makes the folder, keeps a descriptor open on it and hands out
 * read-only source descriptors. The tests pass these to the copy and compare the resulting path,
 * size, digest and mode with the bytes they wrote. Failed and discarded copies are judged by
 * counting what is left in the folder.
 */
#include "../../../src/main/commands/installer_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/glib/unique_fd.h"
#include "test_signing.h"

namespace orvik::shell {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

class InstallerCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_path_ = temp_.file("orvik-update");
    ASSERT_EQ(::mkdir(folder_path_.c_str(), 0700), 0);
    folder_.reset(::open(folder_path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder_);
  }

  // The source lies beside the update folder, so entries() does not count it. Each call truncates
  // and rewrites the same file, which changes the bytes behind a descriptor opened earlier: finish
  // one copy before opening the next source.
  fw::glib::UniqueFd open_source(const std::string& bytes) {
    write_file(temp_.file("source"), bytes);
    return fw::glib::UniqueFd(::open(temp_.file("source").c_str(), O_RDONLY | O_CLOEXEC));
  }

  // directory_iterator skips "." and ".." but reports other dotted names, so a leftover hidden
  // copy folder is counted.
  [[nodiscard]] std::size_t entries() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_path_)) {
      ++count;
    }
    return count;
  }

  // Members are destroyed in reverse order, so folder_ is closed before temp_ removes the tree
  // that holds it.
  TempFolder temp_;
  std::string folder_path_;
  fw::glib::UniqueFd folder_;
};

TEST_F(InstallerCopyTest, CopiesAndHashesEveryByteIntoAFolderOfItsOwn) {
  const std::string bytes = std::string(3 << 20, 'M') + "end";  // spans several blocks
  const auto source = open_source(bytes);
  const auto copy = copy_installer(folder_.get(), folder_path_, source.get(), "a.deb", 0444);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(read_file(copy->path), bytes);
  EXPECT_EQ(copy->size, bytes.size());
  EXPECT_EQ(copy->digest, testing::sha256_of(bytes));
  const std::filesystem::path path(copy->path);
  EXPECT_EQ(path.filename(), "a.deb");
  // The copy sits two levels down, as folder/.something/a.deb, hence the double parent_path().
  EXPECT_EQ(path.parent_path().parent_path(), folder_path_);
  EXPECT_EQ(path.parent_path().filename().string().front(), '.');
  struct stat info {};
  ASSERT_EQ(::stat(copy->path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
}

TEST_F(InstallerCopyTest, StartsAtTheSourcesOffset) {
  const auto source = open_source("headtail");
  // Skips the four bytes of "head"; the copy must read on from there and count only the four that
  // remain.
  ASSERT_EQ(::lseek(source.get(), 4, SEEK_SET), 4);
  const auto copy = copy_installer(folder_.get(), folder_path_, source.get(), "a.deb", 0400);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_EQ(read_file(copy->path), "tail");
  EXPECT_EQ(copy->size, 4u);
}

TEST_F(InstallerCopyTest, TwoCopiesOfOneNameNeverShareAFile) {
  const auto first_source = open_source("first");
  const auto first = copy_installer(folder_.get(), folder_path_, first_source.get(), "a.deb", 0444);
  const auto second_source = open_source("second");
  const auto second =
      copy_installer(folder_.get(), folder_path_, second_source.get(), "a.deb", 0444);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path, second->path);
  EXPECT_EQ(read_file(first->path), "first");
  EXPECT_EQ(read_file(second->path), "second");
}

TEST_F(InstallerCopyTest, AFailedCopyLeavesNothingBehind) {
  // A directory cannot be read as a file: the copy fails half-made.
  const fw::glib::UniqueFd directory(::open(temp_.path().c_str(), O_RDONLY | O_DIRECTORY));
  const auto copy = copy_installer(folder_.get(), folder_path_, directory.get(), "a.deb", 0444);
  ASSERT_FALSE(copy);
  EXPECT_EQ(copy.error(), "Is a directory (os error 21)");
  EXPECT_EQ(entries(), 0u);
}

TEST_F(InstallerCopyTest, DiscardRemovesTheCopyAndItsFolder) {
  const auto source = open_source("bytes");
  const auto copy = copy_installer(folder_.get(), folder_path_, source.get(), "a.deb", 0444);
  ASSERT_TRUE(copy);
  // Only the path of the file is passed, yet the dotted folder around it must go too, or entries()
  // would still be 1.
  discard_installer_copy(copy->path);
  EXPECT_EQ(entries(), 0u);
}

}  // namespace
}  // namespace orvik::shell
