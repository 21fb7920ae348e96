// The dedicated server's settings file "server_ip.txt": register answer, title and password.
#pragma once

#include <cstddef>
#include <string>

inline constexpr const char* ServerSettingsFile = "server_ip.txt";

// The longest answers the start-up questions take. A longer value from the file is kept whole
// (shown in full in the edit line), so that a password set in the file is the one players type.
inline constexpr int RegisterAnswerLength = 1, TitleLength = 20, PasswordLength = 20;
inline constexpr int OwnAddressLength = 20;  // asked, never stored
// How much of a line is read: far more than any title or password typed.
inline constexpr size_t SettingsLineRead = 256;

// Reads lines 1..3 into RegisterAnswer, GameDescription and HostPassword exactly as they stand
// (a line ends at LF, a zero byte or the end of the file; CR is dropped). Only the first few
// hundred bytes of a line are read: a longer line gives its start. The file is only read. A
// missing line reads as ""; a missing file leaves the values as they were.
void ReadServerSettings();

// Writes the three values, one line each ended by CR LF, as the whole of the file (made when
// missing; nothing of a longer old file stays). False when it could not be written whole: a
// read-only file or folder keeps what it held.
bool WriteServerSettings();
