// The dedicated server's heartbeat and states broadcast, timed on the held clock.
#include <gtest/gtest.h>

#include "tests/net/host_timers.h"
#include "tests/server/dedicated_host.h"

namespace online_test {
namespace {

using ServerTimers = DedicatedHostTest;

TEST_F(ServerTimers, HeartbeatsComeEveryFiveSecondsAndStatesTwentyTimesASecond) {
  Join("Timer");
  ExpectHostTimers();
}

}  // namespace
}  // namespace online_test
