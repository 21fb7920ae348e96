// The host's relays against players who abuse them: forged system lines, chat from connections
// that never joined, control and 8-bit bytes, and floods of chat lines, joins, team changes and
// room entries; what honest players send beside them passes as it is.
#include <chrono>
#include <string>
#include <vector>

#include "net/allowance.h"
#include "net/chat_window.h"
#include "net/host_internal.h"
#include "tests/net/hosted_game.h"
#include "tests/net/net_harness.h"
#include "tests/net/scratch_chat_log.h"

namespace online_test {
namespace {

using net_harness::MsSince;

using HostChat = HostedGameTest;

TEST(PrintableChatLine, EverythingAPlayerCanSendStaysAsItIs) {
  std::string typed;
  for (int c = 32; c <= 122; ++c) typed += static_cast<char>(c);
  for (const std::string& line : {ChatLineFor(12, typed.substr(0, ChatTextLength)), ChatLineFor(3, typed.substr(ChatTextLength)),
                                  std::string("4: Made it to Home Sweet Home"), std::string("03:{braces|and~tilde}")}) {
    EXPECT_EQ(PrintableChatLine(line), line);
  }
}

TEST(PrintableChatLine, ControlAndEightBitBytesBecomeSpacesAndLongLinesAreCut) {
  EXPECT_EQ(PrintableChatLine("03:one\r\ntwo\x1b[2J\x7f\x80\x9b\xa3\xff!"), "03:one  two [2J     !");
  EXPECT_EQ(PrintableChatLine(std::string("03:a\0b", 6)), "03:a b");
  const std::string longest = "05:" + std::string(ChatTextLength, 'x');
  EXPECT_EQ(PrintableChatLine(longest + "overflow"), longest);
  EXPECT_EQ(PrintableChatLine(std::string(254, '9')).size(), static_cast<size_t>(LongestChatLine));
}

std::vector<std::string> Texts(const std::vector<MsgChat>& chats) {
  std::vector<std::string> texts;
  for (const MsgChat& chat : chats) texts.push_back(chat.text);
  return texts;
}

// The line a player sends after everything under test.
void SendMarker(RemotePlayer& writer) { writer.Send(MsgChat{ChatLineFor(writer.slot, "marker")}); }

TEST_F(HostChat, OfSystemLinesOnlyAPlayersOwnJoinNoticePassesAndOnlyOnce) {
  RemotePlayer& writer = Join("Writer");
  RemotePlayer& reader = Join("Reader");
  const std::string own = Name8("Writer");
  for (const std::string& forged :
       {SystemChatMark + "<<<            YOU ARE THE GAME ADMINISTRATOR                 >>>",
        SystemChatMark + Name8("Reader") + " just left the game", JoinNotice(Name8("Reader")), JoinNotice("Writer"),
        JoinNotice(own) + " again", SystemChatMark, std::string("\xA3"), SystemChatMark + "$" + own}) {
    writer.Send(MsgChat{forged});
  }
  writer.Send(MsgChat{JoinNotice(own)});
  writer.Send(MsgChat{JoinNotice(own)});
  SendMarker(writer);
  const std::string marker = ChatLineFor(writer.slot, "marker");
  // The marker comes last on the ordered chat channel: whatever was passed on came before it.
  ASSERT_TRUE(PumpUntil([&] {
    return !reader.Received<MsgChat>().empty() && reader.Received<MsgChat>().back().text == marker &&
           !writer.Received<MsgChat>().empty() && writer.Received<MsgChat>().back().text == marker;
  }));
  for (RemotePlayer* who : {&reader, &writer}) {
    EXPECT_EQ(Texts(who->Received<MsgChat>()), (std::vector<std::string>{JoinNotice(own), marker}));
  }
  EXPECT_EQ(ChatLines[12].text, own + " has just joined");
  EXPECT_EQ(ChatLines[12].colour, 99);
  EXPECT_EQ(ChatLines[13].text, own + ":marker");
  EXPECT_EQ(ChatLines[11].text, "") << "nothing else reached the host's chat window";
}

TEST_F(HostChat, ConnectionsThatHaveNotJoinedSayNothing) {
  RemotePlayer& reader = Join("Reader");
  RemotePlayer& stranger = Connect();
  stranger.Send(MsgChat{ChatLineFor(stranger.slot, "let me in")});
  stranger.Send(MsgChat{JoinNotice("        ")});
  stranger.Send(MsgChat{JoinNotice(Name8("Reader"))});
  Sync(stranger);
  SendMarker(reader);
  ASSERT_TRUE(PumpUntil([&] { return reader.CountOf(MsgChat::type) >= 1; }));
  EXPECT_EQ(Texts(reader.Received<MsgChat>()), (std::vector<std::string>{ChatLineFor(reader.slot, "marker")}));
  EXPECT_EQ(ChatLines[12].text, "");
}

TEST_F(HostChat, ControlAndEightBitBytesReachNobodysLogAndLongLinesAreCut) {
  ScratchChatLog log;
  RemotePlayer& writer = Join("Writer");
  RemotePlayer& reader = Join("Reader");
  const std::string raw = ChatLineFor(writer.slot, "bell\x07 esc\x1b[2J csi\x9b" "1m del\x7f pound\xA3 cr\rlf\n end");
  const std::string printable = ChatLineFor(writer.slot, "bell  esc [2J csi 1m del  pound  cr lf  end");
  writer.Send(MsgChat{raw});
  writer.Send(MsgChat{ChatLineFor(writer.slot, std::string(200, 'x'))});
  ASSERT_TRUE(PumpUntil([&] { return reader.CountOf(MsgChat::type) >= 2; }));
  const std::vector<std::string> relayed = Texts(reader.Received<MsgChat>());
  EXPECT_EQ(relayed[0], printable);
  EXPECT_EQ(relayed[1], ChatLineFor(writer.slot, std::string(ChatTextLength, 'x')));
  EXPECT_EQ(ChatLines[12].text, Name8("Writer") + printable.substr(2));
  EXPECT_EQ(log.Text(), Name8("Writer") + printable.substr(2) + "\r\n" + Name8("Writer") + ":" +
                            std::string(ChatTextLength, 'x') + "\r\n");
}

TEST_F(HostChat, AFloodIsCutToTheAllowanceWhileOthersChatOn) {
  ScratchChatLog log;
  RemotePlayer& flooder = Join("Flooder");
  RemotePlayer& honest = Join("Honest");
  RemotePlayer& reader = Join("Reader");
  const auto start = std::chrono::steady_clock::now();
  constexpr int Flood = 300;
  for (int i = 0; i < Flood; ++i) {
    flooder.Send(MsgChat{ChatLineFor(flooder.slot, "flood " + std::to_string(i))});
    if (i % 100 == 0) honest.Send(MsgChat{ChatLineFor(honest.slot, "honest " + std::to_string(i))});
  }
  SendMarker(flooder);
  Sync(flooder);
  const auto ms = MsSince(start);
  // Relayed after every line of the flood, on the same ordered channel.
  const std::string last = ChatLineFor(honest.slot, "honest end");
  honest.Send(MsgChat{last});
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<std::string> texts = Texts(reader.Received<MsgChat>());
    return !texts.empty() && texts.back() == last;
  }));
  int flooded = 0, honestLines = 0;
  for (const std::string& text : Texts(reader.Received<MsgChat>())) {
    flooded += text.find("flood ") != std::string::npos || text.find("marker") != std::string::npos;
    honestLines += text.find("honest ") != std::string::npos;
  }
  // The burst, and a line for every interval the flood took at most.
  EXPECT_GE(flooded, AllowanceBurst);
  EXPECT_LE(flooded, AllowanceBurst + 1 + ms / ChatIntervalMs) << "after " << ms << " ms";
  EXPECT_EQ(honestLines, 4) << "the other player's lines all pass";
  const std::string text = log.Text();
  size_t logged = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++logged;
  EXPECT_EQ(logged, static_cast<size_t>(flooded + honestLines)) << "dropped lines are not logged";
}

TEST_F(HostChat, APlayerTypingAsFastAsTheLineEditorAllowsLosesNoLine) {
  RemotePlayer& typist = Join("Typist");
  RemotePlayer& reader = Join("Reader");
  // A line every three frames (the key that opens the line, a character, Enter) for three seconds.
  constexpr int Lines = 60, EveryMs = 50;
  for (int i = 0; i < Lines; ++i) {
    typist.Send(MsgChat{ChatLineFor(typist.slot, std::to_string(i))});
    const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(EveryMs);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= next; });
  }
  ASSERT_TRUE(PumpUntil([&] { return reader.CountOf(MsgChat::type) >= Lines; }))
      << reader.CountOf(MsgChat::type) << " lines of " << Lines;
}

TEST_F(HostChat, AJoinNoticeThatComesBeforeItsJoinIsPassedOnOnceItHasJoined) {
  RemotePlayer& reader = Join("Reader");
  RemotePlayer& late = Connect();
  late.Send(MsgChat{JoinNotice(Name8("Late"))});
  late.Send(MsgJoin{.nameAndSlot = Name8("Late") + std::to_string(late.slot), .skin = 0});
  ASSERT_TRUE(PumpUntil([&] { return !reader.Received<MsgChat>().empty(); }));
  EXPECT_EQ(Texts(reader.Received<MsgChat>()), (std::vector<std::string>{JoinNotice(Name8("Late"))}));
  EXPECT_EQ(ChatLines[13].text, Name8("Late") + " has just joined");
}

TEST_F(HostChat, ASecondPlayerOfANameInTheGameIsMadeDistinctForEveryone) {
  RemotePlayer& alice = Join("Alice");
  RemotePlayer& impostor = Join("Alice");
  RemotePlayer& hostsName = Join("Host");
  const std::string second = Name8("Alice2");
  EXPECT_EQ(Slots[alice.slot].name, Name8("Alice"));
  EXPECT_EQ(Slots[impostor.slot].name, second);
  EXPECT_EQ(Slots[hostsName.slot].name, Name8("Host2"));
  const std::vector<MsgNameTable> tables = alice.Received<MsgNameTable>();
  ASSERT_FALSE(tables.empty());
  EXPECT_NE(tables.back().table.find(second), std::string::npos) << tables.back().table;
  // Its own client knows it by the name it asked for: its notice and its win come out in the
  // name the others know.
  impostor.Send(MsgChat{JoinNotice(Name8("Alice"))});
  impostor.Send(MsgChat{ChatLineFor(impostor.slot, "hi")});
  ASSERT_TRUE(PumpUntil([&] { return alice.Received<MsgChat>().size() >= 2; }));
  EXPECT_EQ(Texts(alice.Received<MsgChat>()),
            (std::vector<std::string>{JoinNotice(second), ChatLineFor(impostor.slot, "hi")}));
  EXPECT_EQ(ChatLines[13].text, second + ":hi");
  HostMode = Game.gameMode = 20;
  RoundStartTime = NetTime();
  RoundRunning = 1;
  impostor.Send(MsgWinner{Name8("Alice")});
  ASSERT_TRUE(PumpUntil([&] { return !alice.Received<MsgWinner>().empty(); }));
  EXPECT_EQ(alice.Received<MsgWinner>()[0].text, second);
}

// Floods of the messages the host answers with a table for everybody, or with a question to
// another player: each connection gets its allowance through, no more.
class HostRelayFlood : public HostedGameTest {
 protected:
  // The most of a flood that may pass after it lasted ms.
  static int Allowed(long long ms) { return AllowanceBurst + 1 + static_cast<int>(ms / AllowanceIntervalMs); }
};

TEST_F(HostRelayFlood, JoinsAndTeamChangesPassUpToTheAllowance) {
  RemotePlayer& flooder = Join("Flooder");
  RemotePlayer& reader = Join("Reader");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) {
    flooder.Send(MsgJoin{.nameAndSlot = Name8("Flooder") + std::to_string(flooder.slot), .skin = i % 2});
    flooder.Send(MsgMyTeam{.slot = flooder.slot, .team = TeamNone});
  }
  Sync(flooder);
  const long long ms = MsSince(start);
  Drain(reader);
  const int tables = static_cast<int>(reader.Received<MsgNameTable>().size() + reader.Received<MsgTeamTable>().size());
  EXPECT_GE(tables, AllowanceBurst - 1) << "its own join took one";
  EXPECT_LE(tables, Allowed(ms)) << "after " << ms << " ms";
  // Another player's join is answered as ever.
  Join("Late");
  EXPECT_TRUE(PumpUntil([&] {
    const std::vector<MsgNameTable> names = reader.Received<MsgNameTable>();
    return !names.empty() && names.back().table.find(Name8("Late")) != std::string::npos;
  }));
}

TEST_F(HostRelayFlood, AFloodOfRoomEntriesAsksOneQuestionAtATimeAndTheLatestEntryIsAnswered) {
  RemotePlayer& flooder = Join("Flooder");
  RemotePlayer& first = Join("First");
  RemotePlayer& second = Join("Second");
  Slots[first.slot].room = PickupRoom;
  Slots[second.slot].room = OtherPickupRoom;
  for (int i = 0; i < 100; ++i) {
    flooder.Send(MsgEnterRoom{.slot = flooder.slot, .room = i % 2 ? OtherPickupRoom : PickupRoom});
  }
  Sync(flooder);
  Drain(first);
  Drain(second);
  ASSERT_EQ(first.Received<MsgRoomQuery>().size(), 1u);
  EXPECT_TRUE(second.Received<MsgRoomQuery>().empty()) << "one question at a time";
  // The answer about a room the flooder has left is not passed on; the room it is in is asked
  // about next, and that answer is.
  first.Send(MsgRoomState{.requester = flooder.slot, .room = PickupRoom, .time = NetTime(), .enemies = {}});
  ASSERT_TRUE(PumpUntil([&] { return !second.Received<MsgRoomQuery>().empty(); }));
  EXPECT_EQ(second.Received<MsgRoomQuery>()[0], (MsgRoomQuery{.requester = flooder.slot, .room = OtherPickupRoom}));
  second.Send(MsgRoomState{.requester = flooder.slot, .room = OtherPickupRoom, .time = NetTime(), .enemies = {}});
  ASSERT_TRUE(PumpUntil([&] { return !flooder.Received<MsgRoomStateRelayed>().empty(); }));
  Drain(flooder);
  EXPECT_EQ(flooder.Received<MsgRoomStateRelayed>().size(), 1u);
  EXPECT_EQ(flooder.Received<MsgRoomStateRelayed>()[0].room, OtherPickupRoom);
  EXPECT_TRUE(flooder.Received<MsgRoomPickups>().empty());
}

// A player that never answers the host's questions about its room.
class SilentReporter : public HostedGameTest {
 protected:
};

TEST_F(SilentReporter, AnotherPlayerInTheRoomIsAskedAndTheSilentOneIsPassedOverAfterwards) {
  RemotePlayer& silent = Join("Silent");
  RemotePlayer& honest = Join("Honest");
  RemotePlayer& entering = Join("Entering");
  Slots[silent.slot].room = Slots[honest.slot].room = PickupRoom;
  const auto start = std::chrono::steady_clock::now();
  entering.Send(MsgEnterRoom{.slot = entering.slot, .room = PickupRoom});
  ASSERT_TRUE(PumpUntil([&] { return !honest.Received<MsgRoomQuery>().empty(); }));
  EXPECT_GE(MsSince(start), RoomStateAnswerMs) << "the first in the room is asked first";
  honest.Send(MsgRoomState{.requester = entering.slot, .room = PickupRoom, .time = NetTime(), .enemies = {}});
  ASSERT_TRUE(PumpUntil([&] { return !entering.Received<MsgRoomStateRelayed>().empty(); }));
  // The next one in is sent to the player that answers.
  honest.Forget();
  entering.Send(MsgEnterRoom{.slot = entering.slot, .room = PickupRoom});
  ASSERT_TRUE(PumpUntil([&] { return !honest.Received<MsgRoomQuery>().empty(); }));
  Drain(silent);
  EXPECT_EQ(silent.Received<MsgRoomQuery>().size(), 1u);
}

TEST_F(SilentReporter, TheHostsOwnPlayerPlaysOnWithThePickupsSoonAfter) {
  RemotePlayer& silent = Join("Silent");
  Slots[silent.slot].room = PickupRoom;
  Game.room = PickupRoom;
  EnterRoom();
  ASSERT_EQ(Game.awaitingRoomState, 1);
  ASSERT_TRUE(PumpUntil([&] { return RoomStateWait == 0 && Game.awaitingRoomState == 0; }));
  EXPECT_EQ(RoomPickups.size(), 3u);
  Drain(silent);
  EXPECT_EQ(silent.Received<MsgRoomQuery>().size(), 1u);
}

}  // namespace
}  // namespace online_test
