// The content viewer program: without a folder, or given an option, it says how it is used.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the viewer beside the test program in folder with arguments; its status and what it wrote.
struct ViewerRun {
  int status = -1;
  std::string errors;
};

ViewerRun RunViewer(const fs::path& folder, const std::string& arguments) {
  const std::string viewer = (fs::current_path() / "qxr-contentview").string();
  const std::string command = "cd '" + folder.string() + "' && '" + viewer + "' " + arguments + " 2> errors.txt";
  ViewerRun run;
  const int result = std::system(command.c_str());
  if (result != -1 && WIFEXITED(result)) run.status = WEXITSTATUS(result);
  std::FILE* file = std::fopen((folder / "errors.txt").c_str(), "rb");
  if (file) {
    char buffer[4096];
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    run.errors.assign(buffer, got);
    std::fclose(file);
  }
  return run;
}

TEST(ContentViewer, WithoutAFolderOrGivenAnOptionItPrintsItsUsageAndWritesNothing) {
  char pattern[] = "/tmp/qxr-viewer-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  for (const char* arguments : {"", "--help", "-h maps:32"}) {
    const ViewerRun run = RunViewer(folder, arguments);
    EXPECT_EQ(run.status, 2) << "arguments: " << arguments;
    EXPECT_EQ(run.errors.rfind("usage: qxr-contentview <out-dir>", 0), 0u) << run.errors;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "only the errors file, no picture folder, after: " << arguments;
  }
  fs::remove_all(folder);
}

}  // namespace
