// A connection's allowance of the messages that make the host tell other players something: a
// few at once, then a steady pace.
#pragma once

// How much of a kind of message passes: burst at once, and one more every intervalMs.
struct AllowanceRate {
  int burst;
  int intervalMs;
};

// Joins, team changes, leaving and games: more than a player's joining, choosing or leaving
// asks for, far less than a flood.
inline constexpr int AllowanceBurst = 8;
inline constexpr int AllowanceIntervalMs = 750;
inline constexpr AllowanceRate RosterRate{AllowanceBurst, AllowanceIntervalMs};
// Chat lines. The line editor takes one key a frame, so a line takes three frames at least (the
// key that opens the line, a character, Enter): a player typing as fast as the editor allows
// sends a line every 50 ms, which passes whole; a flood does not.
inline constexpr int ChatIntervalMs = 3 * 16;
inline constexpr AllowanceRate ChatRate{AllowanceBurst, ChatIntervalMs};
// Pickups taken: a room holds up to 40, which a hero may gather in a moment, and it touches
// about one more at each world step of 40 ms.
inline constexpr AllowanceRate PickupRate{40, 40};

// Questions asked of other players on behalf of a player entering rooms: one at a time, and a
// few at once, then ten a second. Entering rooms as fast as the game allows waits for each
// room's answer anyway; a flood's entries wait their turn, the newest in place of older ones.
inline constexpr AllowanceRate RoomQuestionRate{AllowanceBurst, 100};

struct Allowance {
  explicit Allowance(AllowanceRate pace = RosterRate) : rate(pace), left(pace.burst) {}
  AllowanceRate rate;
  int left;            // messages it may send now
  int countedAt = 0;   // clock up to which messages were earned (while not full)
};

// True when the allowance has a message left at clock now (ms), which is then used up.
bool TakeAllowance(Allowance& allowance, int now);
