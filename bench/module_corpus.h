// The benchmarks' corpus of real module files: the MOD and XM files of the Debian game-data
// packages that scripts/setup.sh installs, and how to tell an XM from a MOD by its content.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace module_corpus {

// The folders of the default corpus, with the package that fills each.
struct Folder {
  const char* path;
  const char* package;
};
inline constexpr Folder DefaultFolders[] = {
    {"/usr/share/games/freedroid/sound", "freedroid-data"},
    {"/usr/share/games/ceferino/music", "ceferino-data"},
    {"/usr/share/games/bomberclone/music", "bomberclone-data"},
    {"/usr/share/games/njam/data", "njam-data"},
    {"/usr/share/games/tecnoballz/musics", "tecnoballz-data"},
};

inline bool EndsWith(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
  }
  return true;
}

// An XM by its name or by its signature (one of tecnoballz-data's ".mod" files is an XM).
inline bool IsXm(const std::string& name, const std::vector<uint8_t>& file) {
  static const char signature[] = "Extended Module: ";
  const size_t n = sizeof signature - 1;
  return EndsWith(name, ".xm") || (file.size() >= n && std::equal(file.begin(), file.begin() + n, signature));
}

// The MOD and XM files of the default folders, each folder's in name order; absent folders
// are skipped with a message.
inline std::vector<std::string> DefaultFiles() {
  std::vector<std::string> files;
  for (const Folder& folder : DefaultFolders) {
    if (FileType(folder.path) != 2) {
      std::printf("%-32s skipped: the folder is absent (install %s)\n", folder.path, folder.package);
      continue;
    }
    std::vector<std::string> names = ListDirectory(folder.path);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      if (EndsWith(name, ".mod") || EndsWith(name, ".xm")) files.push_back(std::string(folder.path) + "/" + name);
    }
  }
  return files;
}

inline std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace module_corpus
