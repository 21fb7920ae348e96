// The room-state relay: who tells a player entering a room that room's live state (rope, arrows,
// enemies, pickups), and what the player gets when nobody does.
#include "net/envelope.h"
#include "net/host_internal.h"
#include "net/host_rules.h"
#include "net/messages.h"
#include "net/room_state.h"
#include "platform/clock.h"
#include "world/enemies.h"
#include "world/pickups.h"
#include "world/records.h"

namespace {

// A player's latest room entry and the one question asked on its behalf. An entry made while
// a question is outstanding waits for it to be settled (a newer entry replacing an older one):
// whatever a player enters, it has one question at a time in the game.
struct RoomEntry {
  int room = 0;
  int enteredAt = 0;
  bool answered = true;
  int reporter = -1;  // who was asked (-1: no question outstanding), about askedRoom, when
  int askedRoom = 0;
  int askedAt = 0;
  Allowance questions{RoomQuestionRate};
};
SlotRecords<RoomEntry> Entries;

// A player that let a question go unanswered, and when; it is not asked again for a while.
struct Reporter {
  bool silent = false;
  int since = 0;
};
SlotRecords<Reporter> Reporters;

bool SkippedAsSilent(int slot, int now) {
  Reporter& reporter = Reporters.Of(slot);
  if (reporter.silent && MsSince(reporter.since, now) > SilentReporterSkippedMs) reporter.silent = false;
  return reporter.silent;
}

// Who tells requester the state of room: the first joined player there other than the
// requester, passing over those that lately let a question go unanswered; -1 when nobody.
int ReporterFor(int room, int requester) {
  const int now = MilliSecs();
  for (int slot = 0; slot < MaxPlayers; ++slot) {
    if (slot == requester || Slots[slot].name.empty() || Slots[slot].room != room) continue;
    if (SkippedAsSilent(slot, now)) continue;
    return slot;
  }
  return -1;
}

// What the host has without asking anybody: the room's pickups still there.
void AnswerWithPickups(int requester, int room) {
  if (HostingClient() && requester == MySlot) {
    RoomStateWait = 0;
    Game.awaitingRoomState = 0;
    SpawnRoomPickups();
    return;
  }
  NetBeginMessage();
  NetWriteByte(MsgRoomPickups::type);
  WriteRoomPickups(room);
  NetSend(requester);
}

// The hosting client in the requested room answers for it at once.
void AnswerFromOwnRoom(int requester) {
  WriteMessage(OwnRoomState(requester, Game.room));
  WriteRoomPickups(Game.room);
  NetSend(requester);
}

// Answers requester's latest entry: from the host's own room, by asking the player there (once
// no other question is outstanding and the pace allows), or with the pickups alone.
void Serve(int requester, RoomEntry& entry) {
  const int reporter = ReporterFor(entry.room, requester);
  if (reporter >= 0 && !(reporter == 0 && HostingClient())) {
    if (entry.reporter >= 0 || !TakeAllowance(entry.questions, MilliSecs())) return;
    entry.reporter = reporter;
    entry.askedRoom = entry.room;
    entry.askedAt = MilliSecs();
    WriteMessage(MsgRoomQuery{.requester = requester, .room = entry.room});
    NetSend(reporter);
    return;
  }
  entry.answered = true;
  // A spectating host shows another room than its own player's: it reports none.
  if (reporter == 0 && !Game.spectating) AnswerFromOwnRoom(requester);
  else AnswerWithPickups(requester, entry.room);
}

// The question outstanding for requester, when the sender of the packet being handled was asked
// it about room; nullptr for an answer nobody asked for. The question is then settled.
RoomEntry* AskedAbout(int requester, int room) {
  if (!ValidSlot(requester)) return nullptr;
  RoomEntry& entry = Entries.Of(requester);
  if (entry.reporter < 0 || entry.reporter != SenderSlot() || entry.askedRoom != room) return nullptr;
  entry.reporter = -1;
  return &entry;
}

}  // namespace

bool HostRoomEntry(int requester, int room) {
  RoomEntry& entry = Entries.Of(requester);
  entry.room = room;
  entry.enteredAt = MilliSecs();
  entry.answered = false;
  Serve(requester, entry);
  return !entry.answered;
}

void HostEnterRoom() {
  MsgEnterRoom entered;
  if (!ReadMessage(entered) || !SpeaksForSender(entered.slot) || !ValidRoom(entered.room)) return;
  HostRoomEntry(entered.slot, entered.room);
}

void HostRoomState() {
  MsgRoomState state;
  if (!ReadMessage(state) || !ValidRoom(state.room)) return;
  RoomEntry* entry = AskedAbout(state.requester, state.room);
  if (entry == nullptr) return;
  // The requester has entered another room since: the state of that one is asked for.
  if (!entry->answered && entry->room != state.room) return Serve(state.requester, *entry);
  const bool awaited = !entry->answered;
  entry->answered = true;
  if (!HostingClient() || state.requester != MySlot) {
    if (!awaited) return;
    // The requester's room may have several arrows: the longer period bounds the counters.
    BoundRoomState(state, LongArrowPeriod);
    WriteMessage(state);
    WriteRoomPickups(state.room);
    NetSend(state.requester);
    return;
  }
  // The host asked for the room it entered; it may have gone elsewhere since.
  if (awaited && state.room == Game.room) ApplyRoomState(state);
  RoomStateWait = 0;
  SpawnRoomPickups();
}

void HostNotInRoom() {
  MsgNotInRoom answer;
  if (!ReadMessage(answer)) return;
  RoomEntry* entry = AskedAbout(answer.requester, answer.room);
  if (entry == nullptr || entry->answered) return;
  if (entry->room != answer.room) return Serve(answer.requester, *entry);
  entry->answered = true;
  AnswerWithPickups(answer.requester, answer.room);
}

void HostRoomStateDeadlines() {
  const int now = MilliSecs();
  for (int requester = 0; requester < MaxPlayers; ++requester) {
    RoomEntry& entry = Entries.Of(requester);
    if (entry.reporter < 0) {
      if (!entry.answered) Serve(requester, entry);  // waiting for the pace
      continue;
    }
    if (MsSince(entry.askedAt, now) <= RoomStateAnswerMs) continue;
    Reporters.Of(entry.reporter) = Reporter{.silent = true, .since = now};
    entry.reporter = -1;
    if (entry.answered) continue;
    // Another player in the room is asked while the entry is young enough to wait once more;
    // after that it gets what the host has.
    const bool young = MsSince(entry.enteredAt, now) < RoomStateAnswerMs + RoomStateAskAgainSlackMs;
    if (entry.askedRoom != entry.room || young) {
      Serve(requester, entry);
    } else {
      entry.answered = true;
      AnswerWithPickups(requester, entry.room);
    }
  }
}
