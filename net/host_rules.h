// Host rule operations: room pickup lists, ending a game, winners, players leaving, pickups taken.
//
// They run on the hosting client and the dedicated server; RequestNewGame, ResetGame and
// AnnounceWinner also run on joined clients.
#pragma once

#include <string>

// Appends the present pickups of room (their indices, s16 each) and PickupListEnd to the
// message being built. A room outside 1..255 or without pickups gives only the end mark.
void WriteRoomPickups(int room);
// Ends the game in progress: the host or the administrator tells the others first.
void RequestNewGame();
// Ends the round on this machine and brings the own player back to the lounge.
void ResetGame();
// Tells the others who won ("** BLUE WIN **", "** RED WIN **" or a player name); on the host
// it also ends the round.
void AnnounceWinner(const std::string& text);
// Frees slot (0..15) and tells everyone; -1 frees every slot held by the sender of the packet
// being handled. The hosting client's own slot 0 is never freed by number.
void PlayerLeft(int slot);
// The host's record of pickup index taken in room by slot, forwarded to the players in that room
// and whoever follows the collector, and counted (for the collector, and for its team in a
// team-collect round) while a round runs. A report stands only for what the host can see: the
// collector in that room, the pickup in it and not taken yet (in capture the flag, the other
// team's flag where it stands); any other report, and an index outside the world's table, is
// ignored. The hosting client's own player is taken at its word.
void HostPickupTaken(int room, int index, int slot);
// The pickups the host saw slot's player take since the round started, or since the player
// joined it.
int PickupsSeenTaken(int slot);
// Counts the pickups seen taken afresh: every player's at a round start (slot -1), or one
// player's as it joins the game.
void CountPickupsAfresh(int slot);
// The score slot's player reports as the host lets it stand: never above the pickups the host
// saw it take (none below 0), except in the mode whose pickups are not reported.
int ScoreAsSeen(int slot, int reported);
// requester (a slot; the hosting client's own player is MySlot) entered room and waits for its
// live state. The host answers from its own room when its player is there, asks the first other
// player there, or sends the room's pickups alone. A player has one question asked on its behalf
// at a time, at the pace of RoomQuestionRate: an entry made meanwhile is answered once that
// question is settled and the pace allows, the newest entry in place of older ones, and an
// answer is taken only from the player asked. True while the answer is awaited.
bool HostRoomEntry(int requester, int room);
// Recounts the connections that hold a slot (joined or waiting to join) into ConnectionCount.
void CountConnections();
