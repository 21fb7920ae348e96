// A newcomer that tries to get into a game again and again while places are under attack, for the
// place tests and the attack benchmark: each try is a fresh connection from the newcomer's own
// address, and it succeeds when the host welcomes it in time (it then joins and leaves); a
// refusal, a failed or closed attempt, or no welcome in time is a failure.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "tests/net/net_harness.h"
#include "tests/net/protocol_client.h"

namespace attacks {

using net_harness::MsSince;

class NewcomerTries {
 public:
  using Clock = std::chrono::steady_clock;

  // Against the host on port, from address ("" for 127.0.0.1), a try every everyMs at most, each
  // given tryMs for the welcome.
  NewcomerTries(int port, std::string address, int everyMs, int tryMs)
      : port_(port), address_(std::move(address)), everyMs_(everyMs), tryMs_(tryMs) {}

  // Called on the test's thread every few milliseconds.
  void Step() {
    if (client_) {
      client_->Pump();
      const protocol::Received& got = client_->Got();
      if (got.welcomes > 0) {
        ++successes_;
        client_->Join("Newcomer", 3);
        client_->Leave();
        client_->PumpFor(20);
        client_.reset();
      } else if (got.full > 0 || got.attemptFailed > 0 || got.disconnected > 0 || got.lost > 0 || MsSince(triedAt_) > tryMs_) {
        client_.reset();
      }
      return;
    }
    if (tries_ > 0 && MsSince(triedAt_) < everyMs_) return;
    client_ = std::make_unique<protocol::ProtocolClient>();
    client_->ConnectFrom(address_);
    triedAt_ = Clock::now();
    ++tries_;
    if (!client_->StartConnect(port_)) client_.reset();
  }

  // Tries made and tries that got in; a try under way counts once it has ended.
  int Ended() const { return tries_ - (client_ ? 1 : 0); }
  int Successes() const { return successes_; }
  std::string Figure() const { return std::to_string(successes_) + " of " + std::to_string(Ended()); }

 private:
  int port_;
  std::string address_;
  int everyMs_, tryMs_;
  std::unique_ptr<protocol::ProtocolClient> client_;
  Clock::time_point triedAt_ = Clock::now();
  int tries_ = 0, successes_ = 0;
};

}  // namespace attacks
