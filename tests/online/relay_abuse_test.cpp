// Joined players abusing what a real dedicated server and a real hosting client pass on to the
// others, while two honest players play beside them: floods of pickup reports, games started and
// asked about, and leaving and coming back reach the honest players cut to a few messages; a
// player that never answers about its room holds up nobody entering it; a player changing rooms
// quickly gets the live state of every room it stays in; cheats win no round; and a second
// player of a name is shown by another.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "net/allowance.h"
#include "net/host_internal.h"
#include "tests/net/relay_attacks.h"
#include "tests/online/under_attack.h"

namespace attacktest {
namespace {

constexpr int HomeRoom = 32, NextRoom = 33, Lounge = 180;
constexpr int CollectMode = 1, TeamCollectMode = 60, ChainMode = 50;
constexpr int F1 = 112, F6 = 117, F7 = 118, F10 = 121, Escape = 27, Right = 39;

// How long a player entering a room may wait for its state while a player there never answers:
// two answer times, and room for a busy machine.
inline int RoomWaitLimitMs() { return (clienttest::SanitizerBuild() ? 2 : 1) * (2 * RoomStateAnswerMs + 1500); }

class RelayAbuse : public HostUnderAttackTest {
 protected:
  RelayAbuse() {
    char pattern[] = "/tmp/qxr-relay-cues-XXXXXX";
    const char* made = mkdtemp(pattern);
    cues_ = made != nullptr ? made : "/tmp";
  }
  ~RelayAbuse() override {
    if (cues_.rfind("/tmp/qxr-relay-cues-", 0) == 0 && std::system(("rm -rf '" + cues_ + "'").c_str()) != 0) return;
  }

  // The hosting client's player, each step when the test lets it (Cue): starts a collect round,
  // walks right, starts a team-collect round, starts a chain race. Each start but the first
  // leaves the game running (back to the lounge, the chooser's first page) before it chooses.
  std::string HostingScript() const override {
    const auto key = [](int frame, int vk) { return std::to_string(frame) + " key " + std::to_string(vk) + "\n"; };
    const auto until = [&](int frame, const std::string& cue) {
      return std::to_string(frame) + " until " + cues_ + "/" + cue + "\n";
    };
    return until(30, "collect") + key(31, F1) + key(36, F1) + until(37, "walk") + "38 down " + std::to_string(Right) +
           "\n" +
           until(39, "team") + key(40, Escape) + key(48, F10) + key(51, F7) + key(56, F1) + until(57, "chain") +
           key(58, Escape) + key(66, F10) + key(69, F6) + key(74, F1);
  }
  // Lets the hosting client's player take the steps up to step.
  void Cue(const std::string& step) {
    for (const std::string cue : {"collect", "walk", "team", "chain"}) {
      std::ofstream(cues_ + "/" + cue) << "go\n";
      if (cue == step) return;
    }
  }

  // Lets the hosting client's player go on to step (and the ones before it), or has the dedicated
  // server's administrator start that game; then waits until Alice is told of it.
  void StartGame(const std::string& step, int mode) {
    if (host_->HostingClient()) {
      Cue(step);
    } else {
      alice_.Send(MsgStartGame{.gameMode = mode});
    }
    const auto announced = [&] {
      const std::vector<MsgGameMode>& modes = alice_.Got().gameModes;
      return !modes.empty() && modes.back().gameMode == mode;
    };
    ASSERT_TRUE(PlayUntil(announced, 30000)) << "no game " << mode;
  }

  // Waits until the host has handled everything player sent so far and Alice has everything the
  // host sent her meanwhile: each is answered in order on the game channel.
  void Settle(ProtocolClient& player) {
    for (ProtocolClient* who : {&player, &alice_}) {
      const size_t before = who->Got().gameModes.size();
      who->Send(MsgGameModeRequest{.slot = who->Slot()});
      ASSERT_TRUE(PlayUntil(
          [&] {
            player.Pump();
            return who->Got().gameModes.size() > before;
          },
          20000));
    }
  }

  std::string cues_;
};

TEST_P(RelayAbuse, FloodsOfMessagesTheHostPassesOnReachTheOthersCutToAFew) {
  size_t pickupsBefore = 0, chainRoomsBefore = 0, gameModesBefore = 0;
  int leaver = -1;
  const AttackRun run = Withstand(
      [&] {
        if (host_->HostingClient()) StartGame("chain", ChainMode);
        std::vector<std::unique_ptr<attacks::Attack>> floods;
        floods.push_back(attacks::PickupReports(host_->Port(), Lounge));
        floods.push_back(attacks::GameRequests(host_->Port()));
        floods.push_back(attacks::LeavesAndWelcomes(host_->Port()));
        // The server's administrator hands the role to the one who starts games.
        alice_.Send(MsgAdminHandOver{.slot = floods[1]->Slots()[0]});
        leaver = floods[2]->Slots()[0];
        pickupsBefore = alice_.Got().pickupsTaken.size();
        chainRoomsBefore = static_cast<size_t>(alice_.Got().chainRooms);
        gameModesBefore = alice_.Got().gameModes.size();
        return attacks::Together(std::move(floods));
      },
      {.attackMs = 4000});

  const protocol::Received& got = alice_.Got();
  const int allowed = AllowanceBurst + 1 + run.ms / AllowanceIntervalMs;
  EXPECT_EQ(got.pickupsTaken.size(), pickupsBefore) << "the lounge has no pickups to take";
  EXPECT_LE(static_cast<int>(std::count(got.leaves.begin(), got.leaves.end(), leaver)), allowed);
  EXPECT_LE(got.chainRooms - static_cast<int>(chainRoomsBefore), allowed);
  EXPECT_LE(static_cast<int>(got.gameModes.size() - gameModesBefore), allowed + 1);
}

TEST_P(RelayAbuse, APlayerThatNeverAnswersAboutItsRoomHoldsUpNobodyEnteringIt) {
  const std::unique_ptr<attacks::Attack> silent = attacks::SilentReporter(host_->Port(), HomeRoom);
  std::string waits;
  for (int entry = 0; entry < 3; ++entry) {
    const size_t answers = bob_.Got().roomPickups.size() + bob_.Got().roomStates.size();
    const auto start = Clock::now();
    bob_.EnterRoom(HomeRoom);
    const auto answered = [&] { return bob_.Got().roomPickups.size() + bob_.Got().roomStates.size() > answers; };
    ASSERT_TRUE(PlayUntil(answered, 20000)) << "entry " << entry << " was never answered";
    EXPECT_LE(MsSince(start), RoomWaitLimitMs()) << "entry " << entry;
    waits += std::to_string(MsSince(start)) + " ms ";
    silent->Step();
  }
  EXPECT_GT(silent->Strikes(), 0) << "the silent player was never asked";
  std::printf("Bob's entries into the silent player's room were answered after %s\n", waits.c_str());
  if (!host_->HostingClient()) return;

  // The hosting client's own player goes into the room when a round starts there, and walks on.
  bob_.State().room = Lounge;
  bob_.SendState(true);
  StartGame("collect", CollectMode);
  const PlayerStateEntry& host = alice_.Got().lastState[0];
  ASSERT_TRUE(PlayUntil([&] { return host.room == HomeRoom; }, 30000)) << "the round never started";
  const int enteredAt = host.x;
  const auto start = Clock::now();
  Cue("walk");
  EXPECT_TRUE(PlayUntil([&] { return host.room != HomeRoom || host.x != enteredAt; }, 20000))
      << "the host's player stood still";
  EXPECT_LE(MsSince(start), RoomWaitLimitMs());
  std::printf("the host's own player walked on %d ms after it entered the room\n", MsSince(start));
}

TEST_P(RelayAbuse, APlayerChangingRoomsQuicklyGetsTheLiveStateOfEveryRoomItStaysIn) {
  ProtocolClient carol;
  ASSERT_TRUE(host_->Admit(carol));
  carol.Join("Carol", 2);
  for (auto [reporter, room] : {std::pair{&alice_, HomeRoom}, std::pair{&carol, NextRoom}}) {
    reporter->AnswerRoomQueriesWithState();
    reporter->EnterRoom(room);
  }
  ASSERT_TRUE(PlayUntil([&] {
    carol.Pump();
    const protocol::Received& got = alice_.Got();
    return got.lastState[carol.Slot()].room == NextRoom && got.lastState[alice_.Slot()].room == HomeRoom;
  }, 20000));
  // To and fro through the exit between the two rooms, a quarter of a second in each, or until
  // its state came.
  constexpr int Entries = 20, StayMs = 250;
  int live = 0;
  for (int entry = 0; entry < Entries; ++entry) {
    const int room = entry % 2 ? NextRoom : HomeRoom;
    const size_t states = bob_.Got().roomStates.size(), pickupsOnly = bob_.Got().roomPickups.size();
    const auto start = Clock::now();
    bob_.EnterRoom(room);
    PlayUntil(
        [&] {
          carol.Pump();
          const bool answered = bob_.Got().roomStates.size() > states || bob_.Got().roomPickups.size() > pickupsOnly;
          return MsSince(start) >= StayMs && answered;
        },
        20000);
    const bool gotState = bob_.Got().roomStates.size() > states && bob_.Got().roomStates.back().room == room;
    EXPECT_TRUE(gotState) << "entry " << entry << " into room " << room << " got "
                          << (bob_.Got().roomPickups.size() > pickupsOnly ? "the pickups alone" : "nothing");
    live += gotState;
  }
  std::printf("%d of %d rooms entered every %d ms came with their live state\n", live, Entries, StayMs);
}

TEST_P(RelayAbuse, CheatsWinNoRoundAndASecondPlayerOfANameIsShownByAnother) {
  ProtocolClient cheat;
  ASSERT_TRUE(host_->Admit(cheat));
  cheat.Join("Alice", 9);
  ASSERT_TRUE(PlayUntil([&] {
    cheat.Pump();
    return !alice_.Got().names[cheat.Slot()].empty();
  }, 20000));
  EXPECT_NE(alice_.Got().names[cheat.Slot()], alice_.Name()) << "two players named " << alice_.Name();
  const auto claim = [&] {
    cheat.Send(MsgPlayerState{.slot = cheat.Slot(), .x = 100, .y = 352, .room = HomeRoom, .score = 32767});
    cheat.Send(MsgWinner{cheat.Name()});
  };

  // A collect round: pickups reported during the count-down, then a win claimed the moment the
  // round starts, with a score of 32767.
  StartGame("collect", CollectMode);
  cheat.EnterRoom(HomeRoom);
  for (int index = 0; index < 40; ++index) cheat.TakePickup(HomeRoom, index);
  ASSERT_TRUE(PlayUntil([&] {
    cheat.Pump();
    return alice_.Got().roundStarts > 0;
  }, 30000)) << "the round never started";
  claim();
  Settle(cheat);
  EXPECT_TRUE(alice_.Got().winners.empty()) << alice_.Got().winners.front() << " won at once";
  const int states = alice_.Got().statesOfSlot[cheat.Slot()];
  ASSERT_TRUE(PlayUntil([&] {
    cheat.Pump();
    return alice_.Got().statesOfSlot[cheat.Slot()] > states;
  }, 20000));
  EXPECT_EQ(alice_.Got().lastState[cheat.Slot()].score, 0) << "the score the others see";

  // A team-collect round won from the count-down by joining a team and reporting 30 pickups.
  StartGame("team", TeamCollectMode);
  cheat.Send(MsgJoinBlue{.slot = cheat.Slot()});
  for (int index = 0; index < 30; ++index) cheat.TakePickup(HomeRoom, index);
  claim();
  Settle(cheat);
  EXPECT_TRUE(alice_.Got().winners.empty()) << alice_.Got().winners.front() << " won from the count-down";
}

INSTANTIATE_TEST_SUITE_P(Hosts, RelayAbuse, ::testing::Values(Target::DedicatedServer, Target::HostingClient),
                         TargetName);

}  // namespace
}  // namespace attacktest
