// The attacks on the host's relays, each by a joined player of its own.
#include "tests/net/relay_attacks.h"

#include <chrono>
#include <string>

#include "net/messages.h"
#include "tests/net/net_harness.h"
#include "tests/net/protocol_client.h"

namespace attacks {
namespace {

using Clock = std::chrono::steady_clock;

// A joined player that strikes at a rate; the strikes of a busy moment are not made up for.
class JoinedAttacker : public Attack {
 public:
  std::vector<int> Slots() const override { return {player_.Slot()}; }
  void Step() override {
    if (done_ == 0) start_ = Clock::now();
    const long ms = net_harness::MsSince(start_);
    const long due = ms * perSecond_ / 1000 + 1;
    // Behind by more than 20 ms of strikes (a busy moment): what could not be made is not made.
    if (due - done_ > perSecond_ / 50 + 1) done_ = due - perSecond_ / 50 - 1;
    for (; done_ < due && player_.Connected(); ++done_, ++strikes_) Strike();
    player_.Pump();
  }

 protected:
  JoinedAttacker(int port, const std::string& name, int perSecond) : perSecond_(perSecond) {
    if (player_.Connect(port, "", 20000)) player_.Join(name);
    player_.PumpFor(100);
  }
  virtual void Strike() = 0;

  protocol::ProtocolClient player_;

 private:
  int perSecond_;
  long done_ = 0;
  Clock::time_point start_ = Clock::now();
};

class Reports : public JoinedAttacker {
 public:
  Reports(int port, int room, int perSecond) : JoinedAttacker(port, "Picker", perSecond), room_(room) {
    player_.EnterRoom(room);
  }
  std::string Name() const override { return "pickup reports for a room"; }

 private:
  void Strike() override { player_.TakePickup(room_, next_++ % kIndices); }
  static constexpr int kIndices = 1100;  // beyond the largest world's pickups
  int room_;
  int next_ = 0;
};

class Games : public JoinedAttacker {
 public:
  Games(int port, int perSecond) : JoinedAttacker(port, "Starter", perSecond) {}
  std::string Name() const override { return "games started and asked about"; }

 private:
  void Strike() override {
    player_.Send(MsgStartGame{.gameMode = kChainRace});
    player_.Send(MsgGameStateRequest{});
  }
  static constexpr int kChainRace = 50;
};

class Comebacks : public JoinedAttacker {
 public:
  Comebacks(int port, int perSecond) : JoinedAttacker(port, "Leaver", perSecond) {}
  std::string Name() const override { return "leaving and welcomed again"; }

 private:
  void Strike() override {
    player_.Leave();
    player_.Send(MsgWelcomeRequest{});
  }
};

class Entries : public JoinedAttacker {
 public:
  Entries(int port, int room, int perSecond) : JoinedAttacker(port, "Enterer", perSecond), room_(room) {}
  std::string Name() const override { return "room entries"; }

 private:
  void Strike() override { player_.Send(MsgEnterRoom{.slot = player_.Slot(), .room = room_}); }
  int room_;
};

class Silent : public JoinedAttacker {
 public:
  Silent(int port, int room) : JoinedAttacker(port, "Silent", 0) {
    player_.AnswerRoomQueries(false);
    player_.EnterRoom(room);
    // Standing there once the host has answered its own entry.
    player_.PumpUntil([&] { return !player_.Got().roomPickups.empty() || !player_.Got().roomStates.empty(); }, 20000);
  }
  std::string Name() const override { return "a player that never answers about its room"; }
  void Step() override {
    player_.Pump();
    strikes_ = static_cast<int>(player_.Got().roomQueries.size());
  }

 private:
  void Strike() override {}
};

class All : public Attack {
 public:
  explicit All(std::vector<std::unique_ptr<Attack>> attacks) : attacks_(std::move(attacks)) {}
  std::string Name() const override {
    std::string name;
    for (const auto& attack : attacks_) name += (name.empty() ? "" : ", ") + attack->Name();
    return name;
  }
  void Step() override {
    int strikes = 0;
    for (const auto& attack : attacks_) {
      attack->Step();
      strikes += attack->Strikes();
    }
    strikes_ = strikes;
  }
  std::vector<int> Slots() const override {
    std::vector<int> slots;
    for (const auto& attack : attacks_) {
      for (int slot : attack->Slots()) slots.push_back(slot);
    }
    return slots;
  }

 private:
  std::vector<std::unique_ptr<Attack>> attacks_;
};

}  // namespace

std::unique_ptr<Attack> PickupReports(int port, int room, int perSecond) {
  return std::make_unique<Reports>(port, room, perSecond);
}

std::unique_ptr<Attack> GameRequests(int port, int perSecond) { return std::make_unique<Games>(port, perSecond); }

std::unique_ptr<Attack> LeavesAndWelcomes(int port, int perSecond) {
  return std::make_unique<Comebacks>(port, perSecond);
}

std::unique_ptr<Attack> RoomEntries(int port, int room, int perSecond) {
  return std::make_unique<Entries>(port, room, perSecond);
}

std::unique_ptr<Attack> SilentReporter(int port, int room) { return std::make_unique<Silent>(port, room); }

std::unique_ptr<Attack> Together(std::vector<std::unique_ptr<Attack>> attacks) {
  return std::make_unique<All>(std::move(attacks));
}

}  // namespace attacks
