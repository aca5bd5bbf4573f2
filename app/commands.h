// The tovi program's subcommands, each returning the process's exit status.
#pragma once

#include <string>

#include "app/session.h"

namespace app {

int Play(const SessionOptions& options, bool text);
int Drive(const SessionOptions& options);
int Check(const std::string& packDirectory);
int SaveShow(const std::string& dataDirectory);

}  // namespace app
