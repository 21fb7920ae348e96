// Reading and writing "server_ip.txt".
#include "server/server_settings.h"

#include <algorithm>

#include "platform/stream.h"
#include "world/records.h"

namespace {

std::string SettingsLine(Stream& file) {
  std::string line = ReadLine(file, SettingsLineRead);  // the rest is passed over, however long
  line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
  return line.substr(0, line.find('\0'));
}

}  // namespace

void ReadServerSettings() {
  StreamPtr file = ReadFile(ServerSettingsFile);
  if (!file) return;
  for (std::string* value : {&RegisterAnswer, &GameDescription, &HostPassword})
    *value = file->Eof() ? std::string() : SettingsLine(*file);
  CloseFile(file);
}

bool WriteServerSettings() {
  StreamPtr file = WriteFile(ServerSettingsFile);
  if (!file) return false;
  long written = 0;
  for (const std::string* value : {&RegisterAnswer, &GameDescription, &HostPassword}) {
    WriteLine(*file, *value);
    written += static_cast<long>(value->size()) + 2;
  }
  const bool whole = file->Size() == written;  // a full disk keeps some of it back
  CloseFile(file);
  return whole;
}
