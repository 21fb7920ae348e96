// Names in the game: a joining player's name made distinct from every other player's, and the
// name it asked for remembered, which its own client goes on using.
#include <string>

#include "net/host_internal.h"
#include "world/records.h"
#include "world/text_utils.h"

namespace {

constexpr int NameLength = 8;

SlotRecords<std::string> AskedNames;

// The name without the spaces that centre it.
std::string Bare(const std::string& name) { return AlignText(name, NameLength, ""); }

bool TakenByAnother(int slot, const std::string& name) {
  for (int other = 0; other < MaxPlayers; ++other) {
    if (other != slot && !Slots[other].name.empty() && Bare(Slots[other].name) == Bare(name)) return true;
  }
  return false;
}

}  // namespace

std::string NameInGame(int slot, const std::string& asked) {
  AskedNames.Of(slot) = asked;
  if (!TakenByAnother(slot, asked)) return asked;
  // The first free of name2, name3, ...: the number in place of the name's end when it is long.
  // Sixteen players leave one of the first sixteen numbers free.
  const std::string bare = Bare(asked);
  for (int number = 2;; ++number) {
    const std::string suffix = std::to_string(number);
    const std::string name = AlignText(bare.substr(0, NameLength - suffix.size()) + suffix, NameLength, "C");
    if (!TakenByAnother(slot, name)) return name;
  }
}

bool GoesByName(int slot, const std::string& name) {
  return !Slots[slot].name.empty() && (name == Slots[slot].name || name == AskedNames.Of(slot));
}
