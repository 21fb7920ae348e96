// The dedicated server's heartbeat and states broadcast, timed on the held clock.
#include <gtest/gtest.h>

#include "tests/net/host_driver.h"
#include "tests/net/host_timers.h"
#include "world/dedicated.h"

namespace online_test {
namespace {

static_assert(Dedicated == 1, "these tests run the server's build of the shared game");

class ServerTimers : public ::testing::Test, protected HostDriver {
 protected:
  void SetUp() override {
    MySlot = 255;
    FreeAllSlots();
    ClearRoundState();
    StartHost();
  }
  void TearDown() override {
    StopHost();
    FreeAllSlots();
    ClearRoundState();
  }
};

TEST_F(ServerTimers, HeartbeatsComeEveryFiveSecondsAndStatesTwentyTimesASecond) {
  Join("Timer");
  ExpectHostTimers();
}

}  // namespace
}  // namespace online_test
