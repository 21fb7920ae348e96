// The hosting client's heartbeat and states broadcast, timed on the held clock.
#include <gtest/gtest.h>

#include "tests/net/host_timers.h"
#include "tests/net/hosted_game.h"

namespace online_test {
namespace {

using HostingTimers = HostedGameTest;

TEST_F(HostingTimers, HeartbeatsComeEveryFiveSecondsAndStatesTwentyTimesASecond) {
  Join("Timer");
  ExpectHostTimers();
}

}  // namespace
}  // namespace online_test
