// The dedicated server's host step in the test process: no player of its own, every slot free,
// no game, and the server interface on a free loopback port for remote players (host_driver.h).
#pragma once

#include <gtest/gtest.h>

#include "tests/net/host_driver.h"
#include "world/dedicated.h"

namespace online_test {

static_assert(Dedicated == 1, "these tests run the server's build of the shared game");

class DedicatedHostTest : public ::testing::Test, protected HostDriver {
 protected:
  void SetUp() override {
    Hosting = 0;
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

}  // namespace online_test
