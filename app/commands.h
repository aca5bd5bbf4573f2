// The tovi program's subcommands, each returning the process's exit status.
#pragma once

#include <string>

#include "app/session.h"

namespace app {

struct PlayOptions {
  bool text = false;  // the terminal instead of the window
  int width = 540;    // the window's size
  int height = 960;
};

int Play(const SessionOptions& options, const PlayOptions& play);
int Drive(const SessionOptions& options);
struct CheckOptions {
  bool verbose = false;  // also say where each file of the pack came from
  bool json = false;     // each finding as one JSON object a line
};

int Check(const std::string& packDirectory, const CheckOptions& check);
int SaveShow(const std::string& dataDirectory);
// tovi pack new DIR: a small pack that plays at once.
int PackNew(const std::string& directory);
// tovi pack import FILE.csv DIR: a pack made from a spreadsheet, one row a level.
int PackImport(const std::string& file, const std::string& directory);

}  // namespace app
