// The game's own tunes as the menu names them.
#include <gtest/gtest.h>

#include <string>

#include "assets/tunes/tune_score.h"

namespace {

// The menu writes "F6...Music " and the tune's name in 16-pixel characters from x 90, in the
// options panel that the menu picture frames from x 78 to 481; a line ends as far inside the
// frame as it starts.
TEST(TuneNames, FitTheMenusMusicLine) {
  for (const TuneFile& tune : GenerateTunes()) {
    const std::string line = "F6...Music " + tune.name;
    EXPECT_LE(90 + 16 * int(line.size()), 482 - 12) << line;
  }
}

}  // namespace
