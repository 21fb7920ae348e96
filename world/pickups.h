// Pickups: loading the world's table, the shown room's pickup sprites, collecting them.
#pragma once

extern int RoomPickupCount;  // pickups spawned in the shown room and not yet collected
extern int RoomPickupsVersion;  // changes whenever RoomPickups is emptied or made anew

void LoadPickups();          // fills Pickups from "<WorldName>_p.dat"
void SpawnRoomPickups();     // sprites of the present pickups of Game.room (and the flags of mode 80)
void CollectPickups();       // one world step: touch tests, animation, scoring, win rules
void ReadRoomPickupList();   // a room state's pickup index list from the inbound message, then spawns
void ClearRoomPickupFlags(); // marks every pickup of Game.room absent
// Takes the shown room's first sprite of pickup index off the screen (another player took it).
void RemoveRoomPickup(int index);

// The present-flag of pickup index, or 0 for an index outside 0..LastPickup.
bool PickupPresent(int index);

// How many pickups win a round of mode for the player who takes them: 30 a step in the collect
// modes, the first one in the modes won by a single pickup (the golden one, a flag, a world's
// goal); 0 in modes that pickups do not win.
int PickupsToWin(int mode);
// In capture the flag, the flag that stands in room (its pickup index, which is the code of the
// team it belongs to); 0 in any other room.
int FlagInRoom(int room);
// False in the mode whose world keeps every pickup for everybody (taking one is not reported).
bool PickupsReported(int mode);
