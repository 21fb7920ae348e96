// What the parts of the host step share: who sent the packet being handled, what it may still
// send, and the handlers.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "net/allowance.h"
#include "platform/qxrnet/qxrnet.h"
#include "world/dedicated.h"
#include "world/records.h"

// The host is a player's client (its own player in slot 0), not the dedicated server.
inline bool HostingClient() { return Hosting && !Dedicated; }

// The slot held by the sender of CurrentPacket; -1 when it holds none.
int SenderSlot();
// True when slot is 0..15 and held by the sender of CurrentPacket: a message that speaks for
// a player is taken only from that player's own connection.
bool SpeaksForSender(int slot);

// What the host keeps about the connection holding each slot: a fresh T for a new connection.
template <typename T>
class SlotRecords {
 public:
  // The record of the connection now holding slot (0..15).
  T& Of(int slot) {
    Held& held = records_[static_cast<size_t>(slot)];
    if (!held.record || held.holder != Slots[slot].netId) {
      held.holder = Slots[slot].netId;
      held.record.emplace();
    }
    return *held.record;
  }

 private:
  struct Held {
    RN_PlayerId holder = 0;
    // Made when first asked for, not when the program starts: a record's defaults (a clock
    // reading) are taken then.
    std::optional<T> record;
  };
  std::array<Held, MaxPlayers> records_;
};

// What the connection holding a slot may still send of the messages that make the host tell
// other players something: chat lines; joins, team changes and leaving, answered with a table or
// a notice for everybody; pickups taken, passed on to the room; the administrator's games. Its
// join notice passes once. A flood beyond them is dropped.
struct SenderAllowances {
  Allowance chat{ChatRate}, tables{RosterRate}, pickups{PickupRate}, games{RosterRate};
  bool announced = false;
};
// The allowances of the connection now holding slot (0..15): fresh ones for a new connection.
SenderAllowances& AllowancesOf(int slot);

// Names in the game (host_names.cpp). The name slot's player is given when it joins asking for
// asked (8 characters): asked itself, or, when another player in the game has that name (spaces
// aside), the name with a number in place of its end ("alice2"), as everybody's names table
// then shows it.
std::string NameInGame(int slot, const std::string& asked);
// True when slot's player joined and name is the name it was given or the one it asked for (its
// own client knows itself by that one).
bool GoesByName(int slot, const std::string& name);

// Library events and messages about players (host_admission.cpp).
void HostAdmit();            // a new connection: a slot and the welcome, or closed when full
void HostWelcomeRequest();   // the client-to-host welcome form
void HostJoin();             // MsgJoin: name and skin, the name table and team table
void HostOwnState();         // MsgPlayerState
void HostPing();             // MsgPing
void HostLeave();            // MsgLeave
// While the game runs short of places, closes the connections that were welcomed a few seconds
// ago and have not joined, the longest waiting first.
void HostCloseUnjoined();

// Relays (host_relays.cpp).
void HostChat();             // MsgChat: shown on the hosting client, passed on to everyone
void HostPickupMessage();    // MsgPickupTaken
// The join notice a connection sent before its join arrived (the two travel on different
// channels), passed on now that slot has joined.
void HostPassOnHeldJoinNotice(int slot);

// The room-state relay (host_room_relay.cpp). An asked player has RoomStateAnswerMs to answer;
// then another player in the room is asked, while the entry is no older than that and
// RoomStateAskAgainSlackMs, else the entering player gets the room's pickups: nobody waits much
// more than two answer times. A player that let a question go unanswered is passed over for
// SilentReporterSkippedMs.
inline constexpr int RoomStateAnswerMs = 900;
inline constexpr int RoomStateAskAgainSlackMs = 200;
inline constexpr int SilentReporterSkippedMs = 10000;
void HostEnterRoom();        // MsgEnterRoom: who reports the room's state
void HostRoomState();        // MsgRoomState from the asked player: relayed or applied
void HostNotInRoom();        // MsgNotInRoom: the asked player had left the room
// Settles the questions whose answer time has passed.
void HostRoomStateDeadlines();

// Timers (host_broadcast.cpp).
void HostDropSilentPlayers();
void HostBroadcastStates();

// Game modes, rounds and winners (host_game_modes.cpp). HostGameModeMessage handles a game
// message of one of those types and returns true, or returns false for any other type.
bool HostGameModeMessage(int type);
void HostRoundChecks();
