// The host's relays: chat and pickups taken.
#include "net/chat_window.h"
#include "net/envelope.h"
#include "net/host_internal.h"
#include "net/host_rules.h"
#include "net/messages.h"
#include "platform/clock.h"
#include "world/records.h"
#ifndef QXR_DEDICATED
#include "client/sound_effects.h"
#endif

namespace {

// A join notice that came before its join, kept until the join comes: its sender's latest one.
SlotRecords<std::string> HeldNotices;

// Shows a line on the hosting client and passes it on to everyone; a flood beyond the sender's
// allowance is dropped here: neither shown, logged nor passed on.
void PassOn(int sender, const MsgChat& chat, bool systemLine) {
  SenderAllowances& allowed = AllowancesOf(sender);
  if (!TakeAllowance(allowed.chat, MilliSecs())) return;
  if (systemLine) allowed.announced = true;
  if (HostingClient()) {
    if (systemLine) {
      AddChatLine(chat.text.substr(SystemChatMark.size()), 1);
    } else {
      AddChatLine(chat.text, 0);
    }
  }
#ifndef QXR_DEDICATED
  if (systemLine) PlayLogonSound();
#endif
  WriteMessage(chat);
  NetSendChat();
}

// Of system lines a client sends only its own join notice, once; it goes on as the notice of
// the name the host gave.
void PassOnJoinNotice(int sender, const std::string& text) {
  if (AllowancesOf(sender).announced) return;
  // The notice of a name: the system mark, the name, " has just joined".
  const std::string noName = JoinNotice("");
  const size_t mark = SystemChatMark.size(), tail = noName.size() - mark;
  if (text.size() < noName.size() || text.compare(text.size() - tail, tail, noName, mark, tail) != 0) return;
  if (!GoesByName(sender, text.substr(mark, text.size() - noName.size()))) return;
  PassOn(sender, MsgChat{JoinNotice(Slots[sender].name)}, true);
}

}  // namespace

void HostChat() {
  MsgChat chat;
  if (!ReadMessage(chat)) return;
  const int sender = SenderSlot();
  if (sender < 0) return;
  const bool systemLine = IsSystemChatLine(chat.text);
  if (Slots[sender].name.empty()) {
    // Only joined players chat; a join notice waits for its join, cut to a line's length.
    if (systemLine) HeldNotices.Of(sender) = chat.text.substr(0, SystemChatMark.size() + LongestChatLine);
    return;
  }
  if (systemLine) return PassOnJoinNotice(sender, chat.text);
  // Each player chats as itself.
  if (ChatLineSlot(chat.text) != sender) return;
  chat.text = PrintableChatLine(chat.text);
  PassOn(sender, chat, false);
}

void HostPassOnHeldJoinNotice(int slot) {
  std::string& held = HeldNotices.Of(slot);
  if (held.empty()) return;
  const std::string notice = held;
  held.clear();
  PassOnJoinNotice(slot, notice);
}

void HostPickupMessage() {
  MsgPickupTaken taken;
  if (!ReadMessage(taken) || !SpeaksForSender(taken.collector)) return;
  // A flood of reports is cut to what a hero can gather.
  if (!TakeAllowance(AllowancesOf(taken.collector).pickups, MilliSecs())) return;
  HostPickupTaken(taken.room, taken.pickupIndex, taken.collector);
}
