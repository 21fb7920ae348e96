// The registry of music file formats: which loader opens which file, and the file-requester filter.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "music/music.h"

// Takes a url, returns the loaded music or Null when the file is not of its format or unusable.
using MusicLoadFunc = std::function<MusicPtr(const std::string& url)>;

class TunemixLoader {
 public:
  std::string description;
  MusicLoadFunc loadFunc;
  std::string extension;      // without the dot
  // Loads a file whose content shows this format, whatever its name; Null otherwise. None for
  // formats that cannot be told by their content.
  MusicLoadFunc contentFunc;

  // Creates a loader at the end of the loader list (list order is the order of matching).
  static void Add(MusicLoadFunc loadFunc, const std::string& description, const std::string& extension,
                  MusicLoadFunc contentFunc = nullptr);
  // "All supported:,ext,..." (when all), then "description:ext" per loader, then "All Files:*"
  // (when anyFile), joined by ";".
  static std::string Filter(int all, int anyFile);
  // The first loader whose extension ends the url (".mod") or begins its file name ("mod.")
  // loads it. When that loader refuses the file, a loader whose format the content shows takes
  // it (an XM named ".mod"). Null when no loader matches the name or none takes the file.
  static MusicPtr Load(const std::string& url);
};

// The loader list, in registration order.
std::vector<std::shared_ptr<TunemixLoader>>& MusicLoaders();

MusicPtr LoadMusic(const std::string& url);
std::string MusicFileFilter(int all, int anyFile);
int CloseMusic(const MusicPtr& music);  // Close unless Null; 0
