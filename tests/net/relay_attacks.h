// Joined players that abuse what the host passes on to others: pickups reported taken, games
// started and asked about, leaving and coming back; and one that never answers the host's
// questions about its room. They act on the test's thread, a little at each Step (attacks.h).
#pragma once

#include <memory>
#include <vector>

#include "tests/net/attacks.h"

namespace attacks {

// Pickups reported by a joined player per second: a datagram full of reports (about 93), 150
// datagrams a second.
constexpr int kPickupReportsPerSecond = 150 * 93;

// A joined player reporting perSecond pickups taken in room, every index of the world in turn.
std::unique_ptr<Attack> PickupReports(int port, int room, int perSecond = kPickupReportsPerSecond);
// A joined player that starts a chain race and asks to join the game announced, perSecond times
// each a second; its starts count only once the server has made it the game's administrator.
std::unique_ptr<Attack> GameRequests(int port, int perSecond = 200);
// A joined player that leaves its slot and asks to be welcomed again, perSecond times a second.
std::unique_ptr<Attack> LeavesAndWelcomes(int port, int perSecond = 500);
// A joined player that enters room perSecond times a second, for the players there to be asked
// about it.
std::unique_ptr<Attack> RoomEntries(int port, int room, int perSecond = 1000);
// A joined player that stands in room and never answers the host's questions about it; a
// strike is a question it left unanswered.
std::unique_ptr<Attack> SilentReporter(int port, int room);
// Several attacks at once: their names, strikes and slots together.
std::unique_ptr<Attack> Together(std::vector<std::unique_ptr<Attack>> attacks);

}  // namespace attacks
